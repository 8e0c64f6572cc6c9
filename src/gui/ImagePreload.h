// Decoding of embedded pictures ahead of their first use, on a worker thread of its own. The
// editor names the pictures it is about to draw as it starts being built; the worker decodes them
// while the editor is built, and loadEmbeddedImage takes what it has. Whoever comes to a picture
// first decodes it: the message thread never waits for a picture the worker has not begun, only
// for the rest of the one it is decoding. Made, asked and destroyed on the message thread.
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
        for the rest of its decoding when the worker is at it). False when the name is not one of
        its pictures, was taken before, or has not been begun: the caller decodes it itself then
        and the worker leaves it. */
    bool take (const std::string& fileName, juce::Image& result);

    /** take on the preloads that exist now, the newest first. */
    static bool takeFromAny (const std::string& fileName, juce::Image& result);

    /** Blocks until the worker has nothing left to do (tests). */
    void waitUntilIdle();

    /** How many pictures the worker decoded (tests). */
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

    std::mutex lock;
    std::condition_variable changed;
    // A deque: adding keeps the entries where they are while the worker decodes one.
    std::deque<Entry> entries;
    bool stopping = false, idle = false;
    int decodedCount = 0;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (ImagePreload)
};
} // namespace qvgui
