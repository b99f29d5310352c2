/*
 * Cuts a table text into lines and fields as views, without copying, and then reads single fields
 * by position. The constructor does all the splitting; RowFields converts a field only when asked
 * and records why a read failed.
 */
#include "core/TableReader.h"

#include "core/NumberText.h"

namespace m3
{

TableReader::TableReader(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed leaves nothing behind, so the loop ends once that line
        // is stored.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Tested after the carriage return is dropped, so a line holding only "\r" ends the table
        // too.
        if (line.empty()) break;

        Row row;
        row.lineNumber = lineNumber;
        row.text = line;
        std::size_t start = 0;
        // Gives one field more than there are bars: "a||b" yields "a", "" and "b", and "a|" ends
        // with an empty field.
        while (true)
        {
            const std::size_t bar = line.find('|', start);
            row.fields.push_back(
                line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        m_rows.push_back(std::move(row));
    }
}

bool RowFields::Has(std::size_t count)
{
    if (m_row.fields.size() >= count) return true;
    m_error = std::to_string(m_row.fields.size()) + " fields where " + std::to_string(count) + " are needed";
    return false;
}

bool RowFields::Int(std::size_t position, int& out)
{
    if (position >= m_row.fields.size())
    {
        // Positions count from 0 in calls but from 1 in messages.
        m_error = "field " + std::to_string(position + 1) + " is missing";
        return false;
    }
    const std::optional<int> value = NumberText::ParseInt32(m_row.fields[position]);
    if (!value)
    {
        m_error = "field " + std::to_string(position + 1) + " is not an integer";
        return false;
    }
    // Set only on success, so out keeps its earlier value after a failure.
    out = *value;
    return true;
}

bool RowFields::Text(std::size_t position, std::string& out)
{
    if (position >= m_row.fields.size())
    {
        m_error = "field " + std::to_string(position + 1) + " is missing";
        return false;
    }
    out = std::string(m_row.fields[position]);
    return true;
}

} // namespace m3
