// Decoding of embedded pictures ahead of their first use, on two worker threads of its own. The
// editor names the pictures it is about to draw as it starts being built; the workers decode them
// while the editor is built, and loadEmbeddedImage takes what they have. Whoever comes to a
// picture first decodes it: the message thread never waits for a picture no worker has begun, only
// for the rest of one being decoded. Made, asked and destroyed on the message thread.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvgui
{
class ImagePreload
{
public:
    /** Starts decoding these embedded pictures, in this order. Names that are not embedded, or
        whose picture is in juce::ImageCache already, are left out. */
    explicit ImagePreload (const std::vector<std::string>& fileNames);

    /** Adds a picture to decode after the others (left out as in the constructor). */
    void add (const std::string& fileName);

    /** Drops what was not begun and waits for the picture being decoded, if any. */
    ~ImagePreload();

    /** True when this preload has the picture: its decoded image is then in result (after waiting
        for the rest of its decoding when a worker is at it). False when the name is not one of
        its pictures, was taken before, or has not been begun: the caller decodes it itself then
        and the workers leave it. */
    bool take (const std::string& fileName, juce::Image& result);

    /** take on the preloads that exist now, the newest first. */
    static bool takeFromAny (const std::string& fileName, juce::Image& result);

    /** Blocks until the workers have nothing left to do (tests). */
    void waitUntilIdle();

    /** How many pictures the workers decoded (tests). */
    int getDecodedCount();

private:
    enum class State
    {
        queued,
        decoding,
        decoded,
        taken
    };
    struct Entry
    {
        std::string name;
        const char* data = nullptr;
        int size = 0;
        State state = State::queued;
        juce::Image image;
    };

    void run();
    /** The entry of an embedded picture that is not decoded yet; false when there is none. */
    static bool makeEntry (const std::string& fileName, Entry& e);

    /** Starts a worker; the lock is held. */
    void startWorker();

    // Two: the largest picture of the first open takes about as long as all the others together.
    static constexpr int kWorkers = 2;

    std::mutex lock;
    std::condition_variable changed;
    // A deque: adding keeps the entries where they are while a worker decodes one.
    std::deque<Entry> entries;
    bool stopping = false;
    int running = 0; // workers that have not finished
    int decodedCount = 0;
    std::vector<std::thread> workers;

    JUCE_DECLARE_NON_COPYABLE (ImagePreload)
};
} // namespace qvgui
