// The profile reader and writer on any bytes: no crash, and a written value reads back.
#include "project/profile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The explicit length keeps zero bytes inside the string, so parsing sees the whole input.
    const std::string content(reinterpret_cast<const char *>(data), size);
    ovrin::Profile profile(content);
    const char *sections[] = { "Startup", "Segment -1", "Segment 0", "Segments" };
    const char *keys[] = { "c", "p", "L", "D", "dr", "t", "Do" };
    // No value read may exceed 255 characters, whatever the input holds.
    for (const char *section : sections)
        for (const char *key : keys)
            if (profile.read(section, key, "").size() > 255)
                std::abort();
    // The leading blank is deliberate: the check below expects "1 2 3", so it must not survive the
    // round trip.
    profile.write("Segments", "L", " 1 2 3");
    profile.write("New section", "k", "v");
    const ovrin::Profile again(profile.text());
    if (again.read("Segments", "L", "?") != "1 2 3" || again.read("New section", "k", "?") != "v")
        std::abort();
    return 0;
}
