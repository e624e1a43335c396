#include "xls/Book.h"

#include "xls/RecordIds.h"
#include "xls/Recycling.h"

namespace xls {

Book Book::read(const Bytes &file)
{
    Book book;
    book.container = CompoundFile::parse(file);
    CompoundEntry *stream = book.container.stream(u"Workbook");
    if (!stream) {
        if (book.container.stream(u"Book"))
            throw FormatError(ErrorKind::OldFormat,
                              "The workbook is in an Excel version older than 97, which is not supported");
        throw FormatError(ErrorKind::NotAWorkbook, "The file holds no workbook");
    }
    const Bytes &data = stream->data;
    Reader in(data, "workbook stream");
    book.globals.parse(in);
    for (const SheetEntry &e : book.globals.sheets) {
        if (e.offset >= data.size())
            throw FormatError("The workbook is damaged: a sheet lies outside the file");
        Reader at(data, "sheet");
        at.seek(e.offset);
        Sheet s;
        s.name = e.name;
        s.parse(at, book.globals.strings);
        book.sheets.push_back(std::move(s));
    }
    return book;
}

void Book::write(const ByteSink &sink)
{
    // Only strings that cells still use are written.
    std::vector<bool> used(globals.strings.size(), false);
    std::uint32_t references = 0;
    // The stream's size, about: what the file held, a ROW record and a cell
    // record per row and cell, each string's characters.
    CompoundEntry *stream = container.stream(u"Workbook");
    std::size_t size = stream->data.size();
    for (Sheet &s : sheets)
        for (Row &r : s.cells.rows()) {
            size += 20 + 14 * r.cells.size();
            for (Cell &c : r.cells)
                if (c.kind == Cell::Kind::Text && c.sst < used.size()) {
                    used[c.sst] = true;
                    ++references;
                }
        }
    const std::vector<std::uint32_t> map = globals.strings.compact(used);
    if (!map.empty())
        for (Sheet &s : sheets)
            for (Row &r : s.cells.rows())
                for (Cell &c : r.cells)
                    if (c.kind == Cell::Kind::Text && c.sst < map.size())
                        c.sst = map[c.sst];

    for (std::uint32_t i = 0; i < globals.strings.size(); ++i)
        size += 3 + 2 * globals.strings.at(i).text.size();
    RecordWriter out(recycling::takeBuffer());
    out.reserve(size);
    std::vector<std::size_t> offsetAt;
    globals.write(out, references, offsetAt);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        set32(out.bytes(), offsetAt.at(i), std::uint32_t(out.pos()));
        sheets[i].write(out);
    }
    // The new stream goes into the file in place of the one read, which the
    // book keeps; its buffer then serves the next save.
    Bytes written = std::move(out.bytes());
    stream->data.swap(written);
    try {
        container.write(sink);
    } catch (...) {
        stream->data.swap(written);
        recycling::giveBuffer(std::move(written));
        throw;
    }
    stream->data.swap(written);
    recycling::giveBuffer(std::move(written));
}

}   // namespace xls
