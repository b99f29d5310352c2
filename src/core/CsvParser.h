#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace m3
{

enum class TokenType : unsigned char
{
    Comma = 0,
    Quote = 1,
    Value = 2
};

struct Token
{
    Token(std::string value, TokenType type) : Value(std::move(value)), Type(type) {}
    std::string Value;
    TokenType Type;
};

// Splits text line by line into tokens: a Value for each run of other characters, a Comma for each comma and a
// Quote for each double quote or apostrophe.
class StreamTokenizer
{
public:
    explicit StreamTokenizer(std::string_view text);
    [[nodiscard]] const std::vector<std::vector<Token>>& Lines() const { return m_lines; }

private:
    std::vector<std::vector<Token>> m_lines;
};

// Comma-separated values: quoted fields may hold commas; a doubled quote inside quotes is one quote.
class CsvParser
{
public:
    explicit CsvParser(std::string_view text);
    [[nodiscard]] const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }

private:
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace m3
