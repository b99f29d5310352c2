/*
 * Turns comma-separated text into rows of fields in two passes. StreamTokenizer first cuts each
 * line into value, comma and quote tokens, and CsvParser then walks those tokens with a small
 * quote state to join them into fields. Every token line gives exactly one row.
 */
#include "core/CsvParser.h"

namespace m3
{

StreamTokenizer::StreamTokenizer(std::string_view text)
{
    std::size_t pos = 0;
    // The last line sets pos to size + 1, which ends the loop even when the text has no closing
    // line break.
    while (pos <= text.size())
    {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<Token> tokens;
        std::string value;
        for (char ch : line)
        {
            if (ch == ',' || ch == '"' || ch == '\'')
            {
                if (!value.empty()) tokens.emplace_back(std::move(value), TokenType::Value);
                // A moved-from string has no specified content, so it is cleared before it is
                // filled again.
                value.clear();
                tokens.emplace_back(std::string(1, ch), ch == ',' ? TokenType::Comma : TokenType::Quote);
            }
            else
            {
                value.push_back(ch);
            }
        }
        if (!value.empty()) tokens.emplace_back(std::move(value), TokenType::Value);
        // Drops only the empty piece after the final line break: "a\n" gives one line. A blank
        // line in the middle stays as an empty token list.
        if (!(end == text.size() && line.empty())) m_lines.push_back(std::move(tokens));
        pos = end + 1;
    }
}

CsvParser::CsvParser(std::string_view text)
{
    StreamTokenizer tokenizer(text);
    for (const auto& line : tokenizer.Lines())
    {
        // Starting with one field keeps back() valid, and makes a blank line a row with one empty
        // field.
        std::vector<std::string> fields(1);
        // The quote state starts anew on each line, so a quoted field cannot run over a line
        // break.
        bool quoted = false;
        char quoteChar = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
        {
            const Token& t = line[i];
            switch (t.Type)
            {
            case TokenType::Value:
                fields.back() += t.Value;
                break;
            case TokenType::Comma:
                // Inside quotes the comma is text: a,"b,c" gives the two fields a and b,c.
                if (quoted)
                    fields.back() += ',';
                else
                    fields.emplace_back();
                break;
            case TokenType::Quote:
                if (!quoted)
                {
                    quoted = true;
                    quoteChar = t.Value[0];
                }
                else if (t.Value[0] != quoteChar)
                {
                    fields.back() += t.Value; // the other quote kind inside a quoted field is text
                }
                else if (i + 1 < line.size() && line[i + 1].Type == TokenType::Quote &&
                         line[i + 1].Value[0] == quoteChar)
                {
                    fields.back() += t.Value; // a doubled quote is one quote
                    // Steps over the second quote of the pair, which would otherwise close the
                    // field.
                    ++i;
                }
                else
                {
                    quoted = false;
                }
                break;
            }
        }
        m_rows.push_back(std::move(fields));
    }
}

} // namespace m3
