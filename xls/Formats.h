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
    void addFontRecord(const Bytes &data) { fonts_.push_back(data); }
    void addFormatRecord(const Bytes &data);
    void addXfRecord(const Bytes &data);
    void setPalette(const Bytes &data);

    std::size_t xfCount() const { return xfs_.size(); }
    CellFormat format(std::size_t xf) const;
    Font defaultFont() const { return font(0); }
    int add(const CellFormat &format);
    int nearestColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;

    // Records created by add(), written after the workbook's own of each kind.
    const std::vector<Bytes> &newFonts() const { return newFonts_; }
    const std::vector<Bytes> &newFormats() const { return newFormats_; }
    const std::vector<Bytes> &newXfs() const { return newXfs_; }

private:
    Font font(std::size_t ifnt) const;
    std::string numberFormat(std::uint16_t ifmt) const;
    std::uint16_t fontIndexFor(const Font &f);
    std::uint16_t formatIndexFor(const std::string &code);

    std::vector<Bytes> fonts_;   // original and new, in order
    std::map<std::uint16_t, std::string> codes_;
    std::vector<Bytes> xfs_;
    std::array<std::uint32_t, 56> palette_{};
    bool hasPalette_ = false;
    std::vector<Bytes> newFonts_, newFormats_, newXfs_;
};

}   // namespace xls
