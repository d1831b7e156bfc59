/*
 * Decodes a KVPRO record into its number and name, and picks start-up's current profile: the
 * wanted number by key 1, else the first profile by key 1, else none with a cleared buffer.
 */
#include "suite/station_profile.h"

#include "storage/files/key_encoding.h"
#include "storage/files/station_layout.h"
#include "storage/files/suite_files.h"
#include "storage/record_fields.h"

namespace korvelant {

StationProfile ReadStationProfile(std::span<const uint8_t> record) {
  const RecordView r(record);
  StationProfile p;
  p.number = r.Get(station::kNumber);
  p.name = r.Get(station::kName);
  return p;
}

FileStatus SelectStationProfile(FileObject* profiles, int32_t wanted, StationProfile* current) {
  *current = StationProfile();
  FileStatus s = profiles->ReadExact(kProfileKeyNumber, NumberToKey(wanted));
  if (s.not_found()) s = profiles->ReadFirst(kProfileKeyNumber);
  if (s.not_found()) {
    profiles->ClearBuffer();
    return FileStatus();
  }
  if (!s.ok()) return s;
  *current =
      ReadStationProfile(profiles->image().first(static_cast<size_t>(profiles->record_size())));
  return FileStatus();
}

}  // namespace korvelant
