#pragma once

namespace vendrel {

class CVendrelResFile;

/// The packs searched for named resources: two slots, slot 0 first. The
/// manager never owns the packs.
class CVendrelResourceManager {
public:
    CVendrelResourceManager();
    virtual ~CVendrelResourceManager();

    /// Registers `pack` in the first free slot; a third pack is ignored.
    void AddResFile(CVendrelResFile* pack);
    void RemoveResFile(CVendrelResFile* pack);
    /// Searches slot 0, then slot 1. On a hit `entry` and `pack` name the
    /// record and `size` is its length; on a miss `entry` is null, `size` 0
    /// and `pack` the last pack searched.
    void FindRecord(const char* name, void** entry, CVendrelResFile** pack, int& size);

    CVendrelResFile* m_files[2];
};

} // namespace vendrel
