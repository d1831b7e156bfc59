#include "suite/station_profile.h"

#include "storage/files/key_encoding.h"
#include "storage/files/record_view.h"
#include "storage/files/suite_files.h"

namespace korvelant {

StationProfile ReadStationProfile(std::span<const uint8_t> record) {
  const RecordView r(record);
  StationProfile p;
  p.number = r.I32(4);
  p.name = r.Text(kProfileNameOffset, kProfileNameCapacity);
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
