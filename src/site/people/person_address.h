// The address of a page of one person (or one source, or one shared note) in the
// site, derived from his ID alone, so that it stays the same in every run on the same
// input: FOLDER/H/HH/ID.html, where HHH are the first three hexadecimal digits (lower
// case) of the 32-bit FNV-1a hash of the ID's bytes. So FOLDER holds 16 folders, each
// at most 256, and a folder of pages holds at most 1,000 files until some four
// million pages share FOLDER.
//   std::string page = pageAddress("people", id);      "people/3/a7/I52.html"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace site {

// "FOLDER/H/HH/ID.html", relative to the top of the site.
std::string pageAddress(std::string_view folder, std::string_view id);
// The way from such a page back to the top of the site.
constexpr const char* kFromPageToTop = "../../../";

}  // namespace site
