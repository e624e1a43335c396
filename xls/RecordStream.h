#pragma once
// Splitting a BIFF stream into records and writing records back, each one
// checked against the size limit of the format.
#include "xls/Bytes.h"

#include <vector>

namespace xls {

struct Record {
    std::uint16_t id = 0;
    Bytes data;
};

// Reads one record header and payload at the reader's position.
Record readRecord(Reader &in);

class RecordWriter {
public:
    // Writes one record whose header declares `declared` bytes, the payload that
    // `body` appends. A payload over the limit, or a body that appends another
    // count of bytes than the header declares, is an engine fault (std::logic_error).
    template<class Body>
    void write(std::uint16_t id, std::size_t declared, Body &&body)
    {
        const std::size_t start = begin(id, declared);
        body(out_);
        end(id, start);
    }
    void write(std::uint16_t id, const Bytes &data)
    {
        write(id, data.size(), [&data](Bytes &out) { out.insert(out.end(), data.begin(), data.end()); });
    }
    void write(const Record &r) { write(r.id, r.data); }
    // Writes data of any length as the record followed by CONTINUE records.
    void writeContinued(std::uint16_t id, const Bytes &data);
    std::size_t pos() const { return out_.size(); }
    void reserve(std::size_t bytes) { out_.reserve(bytes); }
    Bytes &bytes() { return out_; }

private:
    std::size_t begin(std::uint16_t id, std::size_t declared);
    void end(std::uint16_t id, std::size_t start) const;
    Bytes out_;
};

}   // namespace xls
