/*
 * Reads the workbook globals substream into a list of records and writes it back. parse keeps most
 * records as they are. Fonts, number formats, XFs and the palette also go to formats, and the
 * sheet directory goes to sheets. The string table and drawing group are parsed into their own
 * objects and replaced by placeholder records. Placeholders mark where later content is written,
 * so write walks the list once and expands each one in place. The other methods read or edit the
 * window record, the external sheet entries and the name records in the list.
 */
#include "xls/Globals.h"

#include "xls/RecordIds.h"
#include "xls/Text.h"

namespace xls {
namespace {

// Placeholder record ids that write replaces with new fonts, new formats, new XFs, the string
// table and the drawing group.
constexpr std::uint16_t kFontsEnd = 0xFFF5;
constexpr std::uint16_t kFormatsEnd = 0xFFF6;
constexpr std::uint16_t kXfsEnd = 0xFFF7;
constexpr std::uint16_t kStringsHere = 0xFFF8;
constexpr std::uint16_t kDrawingGroupHere = 0xFFF9;
// Cap on kept records, checked before each read, so a damaged stream cannot grow the list without
// bound.
constexpr std::size_t kMaxRecords = 1'000'000;

// Puts the placeholder after the last record with `id`, else after the last `fallback`, else
// before the final record, which parse leaves as EOF. records must not be empty.
void insertAfterLast(std::vector<Record> &records, std::uint16_t id, std::uint16_t mark, std::uint16_t fallback)
{
    std::size_t at = records.size();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].id == id)
            at = i + 1;
    if (at == records.size()) {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].id == fallback)
                at = i + 1;
    }
    if (at >= records.size())
        at = records.size() - 1;   // before EOF
    records.insert(records.begin() + long(at), {mark, {}});
}

// Returns records.size() when the id is absent.
std::size_t indexOf(const std::vector<Record> &records, std::uint16_t id)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].id == id)
            return i;
    return records.size();
}

}   // namespace

void Globals::parse(Reader &in)
{
    Record bof = readRecord(in);
    // The first record must be a BOF of at least 4 bytes whose first word is 0x0600 and whose
    // second word is 0x0005.
    if (bof.id != rec::Bof || bof.data.size() < 4)
        throw FormatError(ErrorKind::NotAWorkbook, "The file is not an Excel 97-2003 workbook");
    if (get16(bof.data, 0) != 0x0600)
        throw FormatError(ErrorKind::OldFormat,
                          "The workbook is in an Excel version older than 97, which is not supported");
    if (get16(bof.data, 2) != 0x0005)
        throw FormatError("The workbook is damaged: it does not start with its global settings");
    records.push_back(std::move(bof));
    int supBooks = 0;
    bool sawStrings = false, sawDrawings = false;
    for (;;) {
        if (records.size() > kMaxRecords)
            throw FormatError("The workbook is damaged: it has too many records");
        Record r = readRecord(in);
        switch (r.id) {
        case rec::FilePass:
            throw FormatError(ErrorKind::Encrypted, "The workbook is protected by a password, which is not supported");
        // After the break these records are also kept in the list, so they are written back
        // unchanged.
        case rec::Font: formats.addFontRecord(r.data); break;
        case rec::Format: formats.addFormatRecord(r.data); break;
        case rec::Xf: formats.addXfRecord(r.data); break;
        case rec::Palette: formats.setPalette(r.data); break;
        case rec::BoundSheet: {
            Reader b(r.data, "sheet directory record");
            SheetEntry s;
            s.offset = b.u32();
            b.skip(2);   // visibility and kind: the sheet's own BOF tells the kind
            s.name = readShortUnicodeString(b);
            sheets.push_back(s);
            break;
        }
        case rec::SupBook:
            // The SUPBOOK with 0x0401 in its second word is this workbook. m_selfBook holds its
            // 0-based position among the SUPBOOK records, which externNamesSheet compares with
            // each entry's supBook.
            if (r.data.size() >= 4 && get16(r.data, 2) == 0x0401)
                m_selfBook = supBooks;
            ++supBooks;
            break;
        case rec::ExternSheet: {
            Reader b(r.data, "external sheet record");
            std::uint16_t count = b.u16();
            // Each entry takes 6 bytes; a short record ends the loop instead of reading past its
            // end.
            for (std::uint16_t k = 0; k < count && b.left() >= 6; ++k) {
                Xti x;
                x.supBook = b.u16();
                x.first = b.u16();
                x.last = b.u16();
                m_externs.push_back(x);
            }
            break;
        }
        case rec::Sst:
        case rec::DrawingGroup: {
            // These continue in CONTINUE records (the drawing group also in repeated records).
            std::vector<Record> parts{std::move(r)};
            // Peeks at the next record id and seeks back, so a record that does not belong here is
            // left for the main loop.
            while (in.left() >= 4) {
                std::size_t mark = in.pos();
                std::uint16_t next = in.u16();
                in.seek(mark);
                if (next != rec::Continue && !(parts[0].id == rec::DrawingGroup && next == rec::DrawingGroup))
                    break;
                parts.push_back(readRecord(in));
            }
            std::vector<const Record *> view;
            for (const Record &p : parts)
                view.push_back(&p);
            // Only a placeholder stays in the list, so the table is written afresh from its parsed
            // object; a second table is refused.
            if (parts[0].id == rec::Sst) {
                if (sawStrings)
                    throw FormatError("The workbook is damaged: it has two string tables");
                strings.parse(view);
                records.push_back({kStringsHere, {}});
                sawStrings = true;
            } else {
                if (sawDrawings)
                    throw FormatError("The workbook is damaged: it has two drawing groups");
                drawings.parse(view);
                records.push_back({kDrawingGroupHere, {}});
                sawDrawings = true;
            }
            // Skips the push below, because the parts have already been consumed.
            continue;
        }
        case rec::ExtSst: continue;   // rebuilt with the string table
        default: break;
        }
        // EOF is kept too, so the list always ends with it, and the placeholder inserts rely on
        // that.
        bool end = r.id == rec::Eof;
        records.push_back(std::move(r));
        if (end)
            break;
    }
    // Each placeholder falls back to the one before it, so new fonts, formats and XFs come out in
    // that order even when a kind is absent.
    insertAfterLast(records, rec::Font, kFontsEnd, rec::Bof);
    insertAfterLast(records, rec::Format, kFormatsEnd, kFontsEnd);
    insertAfterLast(records, rec::Xf, kXfsEnd, kFormatsEnd);
    // Without a string table, its placeholder goes just before EOF. The drawing group placeholder
    // then goes right before the strings one, so the drawing group is written ahead of the
    // strings.
    if (!sawStrings)
        records.insert(records.end() - 1, {kStringsHere, {}});
    if (!sawDrawings)
        records.insert(records.begin() + long(indexOf(records, kStringsHere)), {kDrawingGroupHere, {}});
}

void Globals::write(RecordWriter &out, std::uint32_t stringReferences, std::vector<std::size_t> &sheetOffsetAt) const
{
    for (const Record &r : records) {
        switch (r.id) {
        case kFontsEnd:
            for (const Bytes &b : formats.newFonts())
                out.write(rec::Font, b);
            break;
        case kFormatsEnd:
            for (const Bytes &b : formats.newFormats())
                out.write(rec::Format, b);
            break;
        case kXfsEnd:
            for (const Bytes &b : formats.newXfs())
                out.write(rec::Xf, b);
            break;
        case kStringsHere: strings.write(out, stringReferences); break;
        case kDrawingGroupHere:
            if (drawings.exists())
                drawings.write(out);
            break;
        case rec::BoundSheet:
            // The sheet's stream offset is the first field of the record's data. Adding 4 skips
            // the record header, so the recorded position is where that offset lands.
            sheetOffsetAt.push_back(out.pos() + 4);
            out.write(r);
            break;
        default: out.write(r); break;
        }
    }
}

int Globals::activeTab() const
{
    std::size_t at = indexOf(records, rec::Window1);
    // Reads the active tab at offset 10 of WINDOW1, or 0 when the record is missing or shorter
    // than 14 bytes.
    return at < records.size() && records[at].data.size() >= 14 ? get16(records[at].data, 10) : 0;
}

void Globals::setActiveTab(int tab)
{
    std::size_t at = indexOf(records, rec::Window1);
    // Needs 16 bytes because it also writes the first shown tab at 12 and the selected tab count
    // at 14.
    if (at == records.size() || records[at].data.size() < 16)
        return;
    Bytes &w = records[at].data;
    set16(w, 10, std::uint16_t(tab));
    if (get16(w, 12) > tab)
        set16(w, 12, std::uint16_t(tab));   // first tab shown in the tab bar
    set16(w, 14, 1);                        // one selected tab
}

bool Globals::externNamesSheet(std::uint16_t ixti, int tab) const
{
    if (ixti >= m_externs.size())
        return false;
    const Xti &x = m_externs[ixti];
    // True only when this workbook's SUPBOOK was found and the entry spans just that one sheet, so
    // ranges over several sheets do not count.
    return m_selfBook >= 0 && x.supBook == m_selfBook && x.first == tab && x.last == tab;
}

std::vector<Globals::NameFormula> Globals::nameFormulas() const
{
    std::vector<NameFormula> out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Bytes &d = records[i].data;
        if (records[i].id != rec::Name || d.size() < 15)
            continue;
        // The name length byte is at 3 and the token length at 4. The name text starts at 15, with
        // its width set by the flag at 14: a 5-character name puts the tokens at 20, or at 25 with
        // two-byte characters. Names whose tokens would pass the record's end are left out.
        std::size_t nameChars = d[3];
        std::size_t tokens = get16(d, 4);
        std::size_t at = 15 + nameChars * ((d[14] & 1) ? 2 : 1);
        if (at + tokens <= d.size())
            out.push_back({i, at, tokens});
    }
    return out;
}

}   // namespace xls
