#pragma once
// Fonts, number formats, cell formats (XF) and the colour palette of a
// workbook: reading them as values, finding equal ones, adding new ones.
#include "xls/RecordStream.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace xls {

class Formats {
public:
    void addFontRecord(const Bytes &data) { m_fonts.push_back(data); }
    void addFormatRecord(const Bytes &data);
    void addXfRecord(const Bytes &data);
    void setPalette(const Bytes &data);

    std::size_t xfCount() const { return m_xfs.size(); }
    CellFormat format(std::size_t xf) const;
    Font defaultFont() const { return font(0); }
    int add(const CellFormat &format);
    int nearestColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

    // Records created by add(), written after the workbook's own of each kind.
    const std::vector<Bytes> &newFonts() const { return m_newFonts; }
    const std::vector<Bytes> &newFormats() const { return m_newFormats; }
    const std::vector<Bytes> &newXfs() const { return m_newXfs; }

private:
    Font font(std::size_t ifnt) const;
    std::string numberFormat(std::uint16_t ifmt) const;
    std::uint16_t fontIndexFor(const Font &f);
    std::uint16_t formatIndexFor(const std::string &code);

    std::vector<Bytes> m_fonts;   // original and new, in order
    std::map<std::uint16_t, std::string> m_codes;
    std::vector<Bytes> m_xfs;
    std::array<std::uint32_t, 56> m_palette{};
    bool m_hasPalette = false;
    std::vector<Bytes> m_newFonts, m_newFormats, m_newXfs;
};

}   // namespace xls
