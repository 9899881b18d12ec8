#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 text, counted in characters (code points). Invalid bytes decode as U+FFFD, one per byte,
// so that counting and cutting never fail.
namespace Utf8 {
/// Characters in the text.
size_t Length(std::string_view text);
/// UTF-16 code units the text would take (characters above U+FFFF count two).
size_t Utf16Length(std::string_view text);
/// `count` characters from character `start`, clipped to the text (npos: to the end).
std::string Substring(std::string_view text, size_t start, size_t count = std::string_view::npos);
/// At most maxChars characters, never cutting one in half.
std::string Truncate(std::string_view text, size_t maxChars);
/// Byte offset of character `index` (the text's size when beyond it).
size_t ByteOffset(std::string_view text, size_t index);
bool IsValid(std::string_view text);
/// Decodes one character at byte `pos` and moves pos past it; U+FFFD for a bad sequence.
char32_t Next(std::string_view text, size_t& pos);
void Append(std::string& out, char32_t c);
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view chars);
std::u16string ToUtf16(std::string_view text);
/// Unpaired surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view text);

/// Case mapping for ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic; other characters stay.
char32_t ToLower(char32_t c);
char32_t ToUpper(char32_t c);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
/// Each word's first letter upper case and the rest lower case; words written wholly in capitals
/// (acronyms) stay as they are.
std::string ToTitleCase(std::string_view text);
/// Equal after lower-casing both.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
/// Unicode white space (ASCII blanks, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
bool IsWhiteSpace(char32_t c);
bool IsLetter(char32_t c);
bool IsDigit(char32_t c);
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
}  // namespace Utf8
