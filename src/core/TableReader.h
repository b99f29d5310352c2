#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3
{

// Splits a table text into rows and '|'-separated fields. The text ends at its first empty line (so a final line
// feed ends it too); a carriage return at a line's end is dropped, and so is a leading UTF-8 byte-order mark.
// Fields are used by position as they stand: not trimmed, not unquoted.
class TableReader
{
public:
    struct Row
    {
        int lineNumber = 0;    // from 1
        std::string_view text; // the line without its line end
        std::vector<std::string_view> fields;
    };

    explicit TableReader(std::string_view text); // the text is borrowed and must outlive the reader and its rows
    [[nodiscard]] const std::vector<Row>& Rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};

// Reads the fields of one row by position; the first failure is kept as a reason for the log line.
class RowFields
{
public:
    explicit RowFields(const TableReader::Row& row) : m_row(row) {}
    [[nodiscard]] bool Has(std::size_t count);              // the row has at least count fields
    [[nodiscard]] bool Int(std::size_t position, int& out); // a decimal integer (sign and blanks allowed)
    [[nodiscard]] bool Text(std::size_t position, std::string& out);
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    const TableReader::Row& m_row;
    std::string m_error;
};

} // namespace m3
