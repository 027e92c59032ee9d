// The rule of the index filters, written out here as the tests' own reference: text
// folded to lower case without accents and cut into words of letters and digits; a
// line matches when every word of the query begins a word of the line.
//   foldedWords(text); matches(line, query)
const SPELLED = { ß: 'ss', æ: 'ae', œ: 'oe', ø: 'o', ł: 'l', đ: 'd', ð: 'd', þ: 'th', ı: 'i' };

export function foldedWords(text) {
  return text
    .toLowerCase()
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[ßæœøłđðþı]/g, (c) => SPELLED[c])
    .split(/[^\p{L}\p{N}]+/u)
    .filter(Boolean);
}

export function matches(line, query) {
  const words = foldedWords(line);
  return foldedWords(query).every((w) => words.some((word) => word.startsWith(w)));
}
