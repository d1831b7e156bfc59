// korvelant-cli contests: the contests of the data directory's contest file (KVKK), one line
// each in contest-number order.
//
//   Number  Type  Title                      Start       End         Class
//        7  I     KW Nordsee 2008            03.10.2008  03.10.2008  1 A: 80 m
//
// A date that is not set shows as blanks; the class is the participation type's number followed
// by its description in the contest type's catalogue entry (0 while no class was chosen). Texts
// are printed as UTF-8. The contest file is opened as the program opens it (a file set left
// changed by a crash is rebuilt first); a data directory without a contest file has no contests
// and is left without one.
//
// Exit status: 0 done; 2 a storage error, reported as the line "error NNNNN"; 64 bad arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/contest_catalogue.h"
#include "config/contest_definition_build.h"
#include "config/contest_record.h"
#include "base/code_page.h"
#include "base/date_time.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/module_files.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {


constexpr const char* kUsage =
    "  contests             list the contests of the contest file (KVKK): contest number,\n"
    "                       type, title, start and end date, class";

constexpr const char* kDatePicture = "dd.mm.yyyy";

// `text` cut or filled with blanks to `width` characters (Windows-1252: one byte each).
std::string Column(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string ClassText(const ContestRecord& contest) {
  const int number = contest.Get(contest::kParticipationType);
  std::string text = std::to_string(number);
  if (number == 0 || !HasCatalogueEntry(contest.Get(contest::kContestType))) return text;
  // Only the class list is wanted: the own-station inputs do not change it.
  ContestRecord copy = contest;
  CatalogueBuild build = BuildDefinitionForContest(copy, "", 0);
  const ContestClass* c = build.Definition.Class(number);
  if (c != nullptr && c->InUse()) text += " " + c->Description;
  return text;
}

std::string ContestLine(const ContestRecord& contest) {
  char number[16];
  std::snprintf(number, sizeof number, "%6d",
                static_cast<int>(contest.Get(contest::kContestNumber)));
  const char type = contest.Get(contest::kContestType);
  const std::string type_text(1, static_cast<unsigned char>(type) < 0x20 ? '?' : type);
  return std::string(number) + "  " + Column(type_text, 4) + "  " +
         Column(contest.Get(contest::kContestTitle), contest::kContestTitle.capacity) + "  " +
         DateText(contest.Get(contest::kStartDate), kDatePicture) + "  " +
         DateText(contest.Get(contest::kEndDate), kDatePicture) + "  " + ClassText(contest);
}

int Contests(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::fprintf(Err(), "korvelant-cli contests: takes no arguments\nusage:\n%s\n", kUsage);
    return kExitUsage;
  }
  PrintLine("Number  Type  " + Column("Title", contest::kContestTitle.capacity) + "  " +
            Column("Start", 10) + "  " + Column("End", 10) + "  Class");
  // Opening would create an empty contest file; a listing leaves the directory as it is.
  std::error_code ec;
  if (!std::filesystem::exists(std::string(kContestFileName) + ".DAT", ec)) return kExitOk;

  StorageSession storage;
  if (!storage.status().ok()) return StorageFailure(storage.status().error());
  FileObject* file = nullptr;
  if (FileStatus s = AcquireFile("", ModuleFile::kContests, &file); !s.ok()) {
    return StorageFailure(s.error());
  }
  FileStatus s = file->ReadFirst(kContestKeyNumber);
  for (; s.ok(); s = file->ReadNext(kContestKeyNumber)) {
    const auto bytes = file->work_buffer().first(kContestRecordSize);
    PrintLine(ContestLine(*ContestRecord::FromBytes(bytes)));
  }
  if (!s.not_found()) {
    (void)ReleaseFile(file);
    return StorageFailure(s.error());
  }
  if (FileStatus r = ReleaseFile(file); !r.ok()) return StorageFailure(r.error());
  return kExitOk;
}

CliRegistration contests_reg({"contests", kUsage, Contests});

}  // namespace
}  // namespace korvelant::cli
