// The pieces the person, family, source and note pages share: a table of facts
// (what, date, place, description, sources), the numbered citations of a page (a
// mark in the text that links to the source's page, or for a citation that names
// no record to its text in the page's list, and that list at the page's end),
// notes (a note record used in several places as a link to its own page, any other
// in full), and media (media_shelf.h). Links are relative: root is the way from the
// page to the top of the site.
//   PageCitations citations;
//   appendFactsTable(out, view, facts, order, "f-", citations, shelf, root);
//   appendNotes(out, view, notes, citations, root); appendMediaList(out, shelf, media, root);
//   citations.appendList(out, view, root);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "site/pages/media/media_shelf.h"
#include "site/pages/model/model_view.h"

namespace site {

class PageCitations {
 public:
  // " <sup>[1][2]</sup>": each citation's number, linked.
  void appendMarks(std::string& out, const ModelView& view,
                   const model::List<model::Citation>& cited, std::string_view root);
  // <h2>Sources</h2><ol class="citations">... with each citation's id "cite-N".
  void appendList(std::string& out, const ModelView& view, std::string_view root) const;
  size_t count() const { return cited_.size(); }

 private:
  std::vector<const model::Citation*> cited_;
};

// A note's text as paragraphs, its line ends kept.
void appendNoteText(std::string& out, std::string_view text);
// <div class="notes">, one note each, with their citations' marks; nothing for none
// or without notes (--no-notes).
void appendNotes(std::string& out, const ModelView& view, const model::List<model::Index>& notes,
                 PageCitations& citations, std::string_view root);
// <ul class="media">, each placed on the shelf; nothing for none.
void appendMediaList(std::string& out, MediaShelf& shelf, const model::List<model::MediaRef>& media,
                     std::string_view root);
// <table class="facts"> of the facts in the order given; each row's id is
// anchor + its index among the facts.
void appendFactsTable(std::string& out, const ModelView& view,
                      const model::List<model::Fact>& facts, const std::vector<uint32_t>& order,
                      const std::string& anchor, PageCitations& citations, MediaShelf& shelf,
                      std::string_view root);

}  // namespace site
