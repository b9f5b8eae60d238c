// ICU's charset detector as a command: prints for each file the name of ICU's best match, or ?.
// The encoding doctor's evaluation runs it beside the program.
#include <unicode/ucsdet.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        UErrorCode error = U_ZERO_ERROR;
        UCharsetDetector *detector = ucsdet_open(&error);
        ucsdet_setText(detector, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
        const UCharsetMatch *match = ucsdet_detect(detector, &error);
        const char *name = match && U_SUCCESS(error) ? ucsdet_getName(match, &error) : nullptr;
        std::printf("%s\n", name && U_SUCCESS(error) ? name : "?");
        ucsdet_close(detector);
    }
    return 0;
}
