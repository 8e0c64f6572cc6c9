/*
 * Decodes embedded pictures on worker threads before first use and hands each over once. A
 * process-wide registry lists every live preload for takeFromAny. In each preload one mutex guards
 * the entries, their states and the worker count. Workers claim queued entries in order, and take
 * either collects a result or claims a queued entry for its caller, so one side decodes each
 * picture.
 */
#include "gui/ImagePreload.h"

#include "gui/EmbeddedImages.h"

#include <algorithm>

namespace qvgui
{
namespace
{
struct Registry
{
    std::mutex lock;
    std::vector<ImagePreload*> preloads;
};

Registry& registry()
{
    // Built on first use and shared by every preload in the process.
    static Registry r;
    return r;
}
} // namespace

bool ImagePreload::makeEntry (const std::string& fileName, Entry& e)
{
    e.name = fileName;
    e.data = getEmbeddedData (fileName.c_str(), e.size);
    // A picture whose data hash is already in the image cache needs no decoding and is left out.
    return e.data != nullptr && e.size > 0
           && !juce::ImageCache::getFromHashCode (embeddedImageHashCode (e.data)).isValid();
}

ImagePreload::ImagePreload (const std::vector<std::string>& fileNames)
{
    for (const auto& name : fileNames)
        if (Entry e; makeEntry (name, e))
            entries.push_back (std::move (e));
    {
        auto& r = registry();
        const std::lock_guard<std::mutex> l (r.lock);
        r.preloads.push_back (this);
    }
    const std::lock_guard<std::mutex> l (lock);
    // One worker per picture, up to kWorkers: one picture starts one worker, five start two. The
    // lock is held because startWorker requires it.
    for (size_t i = 0; i < std::min (entries.size(), size_t (kWorkers)); ++i)
        startWorker();
}

void ImagePreload::startWorker()
{
    // Counted before the thread exists, so waitUntilIdle and add never see zero while a worker is
    // about to run.
    ++running;
    workers.emplace_back ([this] { run(); });
}

void ImagePreload::add (const std::string& fileName)
{
    Entry e;
    if (!makeEntry (fileName, e))
        return;
    std::unique_lock<std::mutex> l (lock);
    entries.push_back (std::move (e));
    if (running > 0)
        return; // a worker comes to it
    // The workers had finished: a new one takes the new picture.
    auto finished = std::move (workers);
    workers.clear();
    startWorker();
    l.unlock();
    // These workers have already left their loop; they are joined after the lock is let go, so the
    // new worker can take it meanwhile.
    for (auto& w : finished)
        w.join();
}

ImagePreload::~ImagePreload()
{
    {
        auto& r = registry();
        const std::lock_guard<std::mutex> l (r.lock);
        // Taken out of the registry first, so takeFromAny no longer reaches this preload while it
        // stops.
        r.preloads.erase (std::remove (r.preloads.begin(), r.preloads.end(), this),
                          r.preloads.end());
    }
    {
        const std::lock_guard<std::mutex> l (lock);
        // Workers check this between pictures: a picture being decoded finishes, and queued ones
        // stay undecoded.
        stopping = true;
    }
    changed.notify_all();
    for (auto& w : workers)
        w.join();
}

void ImagePreload::run()
{
    std::unique_lock<std::mutex> l (lock);
    // Indexing rechecks the size on each pass, so entries that add appends while the lock is let
    // go are picked up too.
    for (size_t i = 0; i < entries.size() && !stopping; ++i)
    {
        auto& e = entries[i];
        if (e.state != State::queued)
            continue;
        // Claimed under the lock, so the other worker and take skip it.
        e.state = State::decoding;
        l.unlock();
        auto image = juce::ImageFileFormat::loadFrom (e.data, size_t (e.size));
        l.lock();
        e.image = std::move (image);
        e.state = State::decoded;
        ++decodedCount;
        changed.notify_all();
    }
    // Woken waiters in waitUntilIdle and add see this worker finished.
    --running;
    changed.notify_all();
}

bool ImagePreload::take (const std::string& fileName, juce::Image& result)
{
    std::unique_lock<std::mutex> l (lock);
    const auto it = std::find_if (entries.begin(), entries.end(),
                                  [&] (const Entry& x) { return x.name == fileName; });
    if (it == entries.end() || it->state == State::taken)
        return false;
    auto& e = *it; // stays where it is while the lock is let go
    // Marked taken so no worker starts it; the caller decodes it.
    if (e.state == State::queued)
    {
        // Not begun: decoding it here is as quick as waiting for it.
        e.state = State::taken;
        return false;
    }
    // A worker is decoding it: waits for that worker to finish.
    changed.wait (l, [&] { return e.state == State::decoded; });
    result = std::move (e.image);
    e.image = {};
    e.state = State::taken;
    return true;
}

bool ImagePreload::takeFromAny (const std::string& fileName, juce::Image& result)
{
    auto& r = registry();
    const std::lock_guard<std::mutex> l (r.lock);
    for (auto it = r.preloads.rbegin(); it != r.preloads.rend(); ++it)
        if ((*it)->take (fileName, result))
            return true;
    return false;
}

void ImagePreload::waitUntilIdle()
{
    std::unique_lock<std::mutex> l (lock);
    changed.wait (l, [this] { return running == 0; });
}

int ImagePreload::getDecodedCount()
{
    const std::lock_guard<std::mutex> l (lock);
    return decodedCount;
}
} // namespace qvgui
