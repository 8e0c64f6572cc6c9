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
    static Registry r;
    return r;
}
} // namespace

ImagePreload::ImagePreload (const std::vector<std::string>& fileNames)
{
    for (const auto& name : fileNames)
    {
        Entry e;
        e.name = name;
        e.data = getEmbeddedData (name.c_str(), e.size);
        if (e.data == nullptr || e.size <= 0)
            continue;
        if (juce::ImageCache::getFromHashCode (embeddedImageHashCode (e.data)).isValid())
            continue;
        entries.push_back (std::move (e));
    }
    {
        auto& r = registry();
        const std::lock_guard<std::mutex> l (r.lock);
        r.preloads.push_back (this);
    }
    if (entries.empty())
        idle = true;
    else
        worker = std::thread ([this] { run(); });
}

ImagePreload::~ImagePreload()
{
    {
        auto& r = registry();
        const std::lock_guard<std::mutex> l (r.lock);
        r.preloads.erase (std::remove (r.preloads.begin(), r.preloads.end(), this),
                          r.preloads.end());
    }
    {
        const std::lock_guard<std::mutex> l (lock);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable())
        worker.join();
}

void ImagePreload::run()
{
    std::unique_lock<std::mutex> l (lock);
    for (auto& e : entries)
    {
        if (stopping)
            break;
        if (e.state != State::queued)
            continue;
        e.state = State::decoding;
        l.unlock();
        auto image = juce::ImageFileFormat::loadFrom (e.data, size_t (e.size));
        l.lock();
        e.image = std::move (image);
        e.state = State::decoded;
        ++decodedCount;
        changed.notify_all();
    }
    idle = true;
    changed.notify_all();
}

bool ImagePreload::take (const std::string& fileName, juce::Image& result)
{
    std::unique_lock<std::mutex> l (lock);
    const auto e = std::find_if (entries.begin(), entries.end(),
                                 [&] (const Entry& x) { return x.name == fileName; });
    if (e == entries.end() || e->state == State::taken)
        return false;
    if (e->state == State::queued)
    {
        // Not begun: decoding it here is as quick as waiting for it.
        e->state = State::taken;
        return false;
    }
    changed.wait (l, [&] { return e->state == State::decoded; });
    result = std::move (e->image);
    e->image = {};
    e->state = State::taken;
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
    changed.wait (l, [this] { return idle; });
}

int ImagePreload::getDecodedCount()
{
    const std::lock_guard<std::mutex> l (lock);
    return decodedCount;
}
} // namespace qvgui
