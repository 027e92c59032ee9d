// The pieces the pages share (see record_parts.h).
#include "site/pages/model/record_parts.h"

#include "site/pages/html_text.h"

namespace site {
namespace {

// Builds the HTML pieces that the pages have in common, appending each to the caller's string. A
// page keeps one PageCitations: appendMarks, called directly or through appendNotes and
// appendFactsTable, adds to its list and numbers on from there, so appendList has to come after
// the last mark. Facts bring in the other pieces, their notes and their media. The view has to be
// finished first, because its source and note IDs decide between a link to a page and text printed
// in place.
bool hasText(std::string_view text) {
  return text.find_first_not_of(" \t\n") != std::string_view::npos;
}

// "Occupation: carpenter"-like parts of a fact's description, joined by "; ".
void appendPart(std::string& out, bool& first, std::string_view word, std::string_view text) {
  // A blank part leaves first as it was, so it gets no separator: an empty value followed by the
  // age 40 gives "age 40", while "carpenter" and 40 give "carpenter; age 40".
  if (!hasText(text)) return;
  if (!first) out += "; ";
  first = false;
  if (!word.empty()) out.append(word).append(" ");
  appendHtml(out, text);
}

}  // namespace

void PageCitations::appendMarks(std::string& out, const ModelView& view,
                                const model::List<model::Citation>& cited, std::string_view root) {
  if (cited.empty()) return;
  out += " <sup class=\"cites\">";
  for (const model::Citation& citation : cited) {
    // The list keeps the address, not a copy, so the model must outlive this object and its
    // citations must stay where they are. Adding before counting makes the first number 1.
    cited_.push_back(&citation);
    std::string number = std::to_string(cited_.size());
    out += "<a class=\"cite\" href=\"";
    // An index outside the sources has no page to link to, so the mark leads to the entry of the
    // same number in this page's own list.
    if (citation.source < view.sourceIds.size()) {
      out.append(root).append(view.sourcePage(citation.source));
    } else {
      out.append("#cite-").append(number);
    }
    out.append("\">[").append(number).append("]</a>");
  }
  out += "</sup>";
}

void PageCitations::appendList(std::string& out, const ModelView& view,
                               std::string_view root) const {
  if (cited_.empty()) return;
  out += "<h2 id=\"sources\">Sources</h2>\n<ol class=\"citations\">\n";
  for (size_t i = 0; i < cited_.size(); ++i) {
    const model::Citation& citation = *cited_[i];
    // With i starting at 0, i + 1 gives back the number appendMarks printed, so "#cite-3" finds
    // the third citation.
    out.append("<li id=\"cite-").append(std::to_string(i + 1)).append("\">");
    if (citation.source < view.sourceIds.size()) {
      out.append("<a href=\"").append(root).append(view.sourcePage(citation.source)).append("\">");
      appendHtml(out, sourceTitleOf(view.model, citation.source));
      out += "</a>";
    } else {
      appendHtml(out, hasText(citation.text) ? citation.text : std::string_view("(a source)"));
    }
    if (hasText(citation.page)) {
      out += ", ";
      appendHtml(out, citation.page);
    }
    // Without a source page the text has already been printed as the entry's title, and a quote
    // equal to it would appear twice.
    if (hasText(citation.quote) && citation.quote != citation.text) {
      out += ": \u201C";
      appendHtml(out, citation.quote);
      out += "\u201D";
    }
    if (hasText(citation.quality)) {
      out += " (quality ";
      appendHtml(out, citation.quality);
      out += ")";
    }
    if (view.notes) {
      for (model::Index note : citation.notes) {
        if (note >= view.model.notes.size()) continue;
        out += "<div class=\"note\">";
        appendNoteText(out, view.model.notes[note].text);
        out += "</div>";
      }
    }
    out += "</li>\n";
  }
  out += "</ol>\n";
}

void appendNoteText(std::string& out, std::string_view text) {
  out += "<p>";
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    // The break goes before each line but the first, so "a\n\nb" becomes a, two breaks and b, and
    // a line end that closes the text adds none.
    if (at > 0) out += "<br>";
    appendHtml(out, text.substr(at, end - at));
    at = end + 1;
  }
  out += "</p>";
}

void appendNotes(std::string& out, const ModelView& view, const model::List<model::Index>& notes,
                 PageCitations& citations, std::string_view root) {
  if (!view.notes || notes.empty()) return;
  out += "<div class=\"notes\">\n";
  for (model::Index index : notes) {
    if (index >= view.model.notes.size()) continue;
    const model::Note& note = view.model.notes[index];
    if (note.withheld) continue;
    out += "<div class=\"note\">";
    if (!view.noteIds[index].empty()) {
      out.append("<p><a href=\"").append(root).append(view.notePage(index)).append("\">");
      std::string_view start = note.text.substr(0, note.text.find('\n'));
      appendHtml(out, start.size() > 60 ? start.substr(0, 60) : start);
      // The ellipsis tells that the link shows less than the note: a first line of 70 is cut to
      // 60, and one of 20 with more lines below it is shown whole but still marked.
      out += start.size() > 60 || start.size() < note.text.size() ? "\u2026</a>" : "</a>";
      out += " (a note shared by several)</p>";
    } else {
      appendNoteText(out, note.text);
      citations.appendMarks(out, view, note.citations, root);
    }
    out += "</div>\n";
  }
  out += "</div>\n";
}

void appendMediaList(std::string& out, MediaShelf& shelf, const model::List<model::MediaRef>& media,
                     std::string_view root) {
  if (media.empty()) return;
  out += "<ul class=\"media\">\n";
  for (const model::MediaRef& ref : media) {
    ShownMedia shown = shelf.place(ref);
    out += "<li>";
    switch (shown.kind) {
      case ShownMedia::kWeb:
        out += "<a href=\"";
        appendHtml(out, shown.href);
        out += "\">";
        appendHtml(out, shown.caption);
        out += "</a>";
        break;
      case ShownMedia::kPicture:
        out.append("<figure><a href=\"").append(root).append(shown.href).append("\"><img src=\"");
        out.append(root).append(shown.href).append("\" alt=\"");
        appendHtml(out, shown.caption);
        out += "\" loading=\"lazy\"></a><figcaption>";
        appendHtml(out, shown.caption);
        out += "</figcaption></figure>";
        break;
      case ShownMedia::kCopiedFile:
        out.append("<a href=\"").append(root).append(shown.href).append("\">");
        appendHtml(out, shown.caption);
        out += "</a>";
        break;
      case ShownMedia::kListed:
        appendHtml(out, shown.caption);
        out += " <small>(not published)</small>";
        break;
    }
    out += "</li>\n";
  }
  out += "</ul>\n";
}

void appendFactsTable(std::string& out, const ModelView& view,
                      const model::List<model::Fact>& facts, const std::vector<uint32_t>& order,
                      const std::string& anchor, PageCitations& citations, MediaShelf& shelf,
                      std::string_view root) {
  if (facts.empty()) return;
  out +=
      "<table class=\"facts\">\n<thead><tr><th>What</th><th>Date</th><th>Place</th>"
      "<th>Description</th></tr></thead>\n<tbody>\n";
  for (uint32_t at : order) {
    const model::Fact& fact = facts[at];
    if (fact.withheld) continue;
    // The id uses the fact's own index, not its row, so it stays the same however the rows are
    // ordered: with the anchor "f-", the order {2, 0} gives "f-2" and then "f-0".
    out.append("<tr id=\"").append(anchor).append(std::to_string(at)).append("\"><td>");
    appendHtml(out, hasText(fact.label) ? fact.label : fact.tag);
    citations.appendMarks(out, view, fact.citations, root);
    out += "</td><td>";
    appendHtml(out, hasText(fact.date.shown) ? fact.date.shown : fact.date.written);
    out += "</td><td>";
    appendHtml(out, fact.place);
    out += "</td><td>";
    bool first = true;
    // In GEDCOM a value of Y only asserts that the event took place, so it is dropped from the
    // description.
    appendPart(out, first, "", fact.value == "Y" ? std::string_view() : fact.value);
    if (fact.type != fact.label) appendPart(out, first, "", fact.type);
    appendPart(out, first, "age", fact.age);
    appendPart(out, first, "cause:", fact.cause);
    appendPart(out, first, "address:", fact.address);
    out += "</td></tr>\n";
    if (!(view.notes && !fact.notes.empty()) && fact.media.empty()) continue;
    out += "<tr class=\"fact-more\"><td></td><td colspan=\"3\">";
    appendNotes(out, view, fact.notes, citations, root);
    appendMediaList(out, shelf, fact.media, root);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

}  // namespace site
