#include "CodeNames.h"

namespace {

constexpr CodeName kCodeNames[256] = {
#include "CodeNames.inc"
};

} // namespace

const CodeName &CodeNameOf(int code)
{
    return kCodeNames[code & 0xFF];
}
