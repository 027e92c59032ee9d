// Writing one file of pedsite's own into the folder that becomes the site: made new
// (never over an existing name, never through a link), written as it is composed in
// pieces of 64 KiB (so a page as large as the index of 65,535 people is never held
// whole), and closed; a failed write (a full disk) is a failure that names the page
// and says that OUTDIR is as it was. Folders on the way are made.
//   PageFile page(siteFolder, "people/001.html", shownOutdir);
//   page.text() += ...; page.flushIfFull(); ... page.close();
//   writePage(siteFolder, name, text, shownOutdir)  for a small file at once
//   makePageFolders(siteFolder, names, shownOutdir);  then, from any thread,
//   writeMadePage(siteFolder, name, text, shownOutdir)  one open, write and close
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace site {

class PageFile {
 public:
  PageFile(const std::string& siteFolder, const std::string& name, const std::string& shownOutdir);
  ~PageFile();  // a file not closed is left as it is, for the scratch folder to go with
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  // The text not yet written, to append to.
  std::string& text() { return pending_; }
  // Writes the text out once it has grown to 64 KiB.
  void flushIfFull();
  // Writes the rest and closes the file.
  void close();

 private:
  void writeOut();
  [[noreturn]] void failed(int error) const;

  std::string name_;
  std::string shownOutdir_;
  int fd_ = -1;
  std::string pending_;
};

void writePage(const std::string& siteFolder, const std::string& name, std::string_view text,
               const std::string& shownOutdir);

// Makes the folders of the pages named (each folder once, in the order met), so
// that writeMadePage has only the file to make.
void makePageFolders(const std::string& siteFolder, const std::vector<std::string>& names,
                     const std::string& shownOutdir);
// Writes a page whose folders are made: one open, one write (more only when the
// system writes less), one close. It touches nothing shared: threads may write
// different pages at once.
void writeMadePage(const std::string& siteFolder, const std::string& name, std::string_view text,
                   const std::string& shownOutdir);

}  // namespace site
