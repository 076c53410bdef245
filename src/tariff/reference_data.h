#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "platform/install_folder.h"
#include "platform/prompts.h"
#include "platform/system_formats.h"
#include "substitution/substitution_map.h"
#include "tariff/phone_codes.h"
#include "tariff/prefix_list.h"
#include "tariff/reference_paths.h"

namespace velmora {

class Table;

/// The reference data that pricing reads, owned for the whole run: the phone code table with
/// its coefficients looked up in the zone table, the prefix list, the phone code cache and the
/// local call cost. Not copyable: the phone code table looks up in the zone table beside it.
class ReferenceData {
public:
    /// The tables show dates in `formats`; what the reference data writes is dated by `today`.
    ReferenceData(const SystemFormats& formats, TodayFn today);
    ~ReferenceData();
    ReferenceData(const ReferenceData&) = delete;
    ReferenceData& operator=(const ReferenceData&) = delete;

    /// Where the files lie; empty until start-up found the installation folder.
    const ReferencePaths& paths() const { return m_paths; }
    void setPaths(ReferencePaths paths) { m_paths = std::move(paths); }

    /// The phone code table (Codes.dbf); Zone_Value is looked up in zones().
    Table& codes() { return *m_codes; }
    const Table& codes() const { return *m_codes; }
    /// The zone table (Indexes.dbf).
    Table& zones() { return *m_zones; }
    const Table& zones() const { return *m_zones; }
    /// Opens the phone code table at paths().codes (see openPhoneCodeTable).
    void openCodes();
    /// Opens the zone table at paths().zones (see openZoneTable).
    void openZones();

    /// Where what the reference data writes takes its date from.
    const TodayFn& today() const { return m_today; }

    /// The prefix list in order.
    const std::vector<CCodes>& prefixes() const { return m_prefixes; }
    void setPrefixes(std::vector<CCodes> prefixes) { m_prefixes = std::move(prefixes); }

    /// The phone code cache as of its last rebuild.
    const std::vector<TnCodes>& phoneCodes() const { return m_phoneCodes; }
    /// Reads the cache afresh from the phone code table (empty while it is closed).
    void rebuildPhoneCodes();

    /// The price of one local call; 0 at every start.
    double localCallCost() const { return m_localCallCost; }
    void setLocalCallCost(double cost) { m_localCallCost = cost; }

    /// The zone table's rows in record order (what the zones editor starts with).
    std::vector<KeyValue> zonePairs() const;

    /// Exit: closes both tables and empties the lists.
    void close();

private:
    TodayFn m_today;
    ReferencePaths m_paths;
    std::unique_ptr<Table> m_zones;
    std::unique_ptr<Table> m_codes;
    std::vector<CCodes> m_prefixes;
    std::vector<TnCodes> m_phoneCodes;
    double m_localCallCost = 0;
};

/// What start-up's loading of the reference data found.
struct ReferenceStartup {
    /// The prefix file was read. When not, a message was shown and nothing else was loaded:
    /// the start-up sequence stops there.
    bool prefixesLoaded = false;
    /// The prefix file was there but did not fit in memory ("Невозможно выделить память!").
    bool prefixesTooLarge = false;
    /// The phone code table could not be opened; an empty one took its place (the old file,
    /// if any, kept beside it as "Codes.dbf.bad").
    bool codesRecreated = false;
    /// The zone table could not be opened: the phone code table is kept, its coefficients
    /// read blank, and the user was told.
    bool zonesMissing = false;
};

/// Start-up: reads the prefix list from Tel_Codes/Country_Codes.txt, opens the phone code
/// and zone tables (re-creating an empty phone code table when it cannot be opened), fills
/// the phone code cache and sets the local call cost to 0. Messages go through `prompts`.
ReferenceStartup loadReferenceData(ReferenceData& data, const InstallFolder& folder,
                                   Prompts& prompts);

/// The zones editor's confirmation: re-creates the zone table with exactly these pairs
/// (Keys and Values cut to 40), reopens it, opens the phone code table if it was closed and
/// rebuilds the phone code cache. Pairs with the same key (as stored) are refused with a
/// message naming the key, before anything is written; the tables and the cache then stay
/// as they were. Returns whether the zone table was rewritten. Throws Error when it cannot
/// be written (the old zone table then stays).
bool replaceZones(ReferenceData& data, const std::vector<KeyValue>& pairs, Prompts& prompts);

/// The prefix dialog's confirmation: writes the lines to the prefix file (each followed by
/// ";") and makes them the prefix list. Refuses, with a message and changing nothing, an
/// empty list and a line holding ";" (the file could not keep it one prefix). Returns
/// whether the list was saved.
bool savePrefixes(ReferenceData& data, const std::vector<std::string>& lines, Prompts& prompts);

}  // namespace velmora
