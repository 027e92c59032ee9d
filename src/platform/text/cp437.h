// Code page 437 <-> Unicode. Database text is stored in code page 437; pages and the
// console get UTF-8, one code page character for each stored byte.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The code page byte of a Unicode character, or -1 when the code page lacks it.
int unicodeToCp437(char32_t code);
void appendCp437AsUtf8(std::string& out, std::string_view text);
// One Unicode character as UTF-8.
void appendUtf8(std::string& out, char32_t code);
std::string cp437ToUtf8(std::string_view text);

}  // namespace platform
