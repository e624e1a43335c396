#pragma once
// The workbook's drawing group (MSODRAWINGGROUP): the picture store shared by
// all sheets and the table of shape-id clusters of each sheet's drawing.
#include "xls/RecordStream.h"

#include <vector>

namespace xls {

class DrawingGroup {
public:
    // `records`: the MSODRAWINGGROUP record and its CONTINUE records.
    void parse(const std::vector<const Record *> &records);
    bool exists() const { return m_exists; }
    bool changed() const { return m_changed; }

    // 1-based picture index (pib) of a stored equal picture or of a new one.
    std::uint32_t storePicture(const Bytes &picture);
    void addReference(std::uint32_t pib);
    std::uint16_t newDrawingId();
    // A new shape id for the drawing `dgid`, above `usedMax` (the highest id the drawing uses).
    std::uint32_t allocateShapeId(std::uint16_t dgid, std::uint32_t usedMax);

    void write(RecordWriter &out) const;

private:
    struct Cluster {
        std::uint32_t dgid, used;
    };
    void create();

    bool m_exists = false;
    bool m_changed = false;
    std::vector<Record> m_original;
    std::uint16_t m_dggInst = 0;
    std::uint32_t m_spidMax = 0, m_cspSaved = 0, m_cdgSaved = 0;
    std::vector<Cluster> m_clusters;
    std::vector<Bytes> m_bses;    // the BStore's entries
    std::vector<Bytes> m_after;   // the container's other records (options, colours)
};

}   // namespace xls
