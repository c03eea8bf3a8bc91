#include "emulator/state/state_folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "testing/bytes.h"
#include "testing/certificate_printer.h"
#include "testing/files.h"
#include "testing/rows.h"

namespace {

namespace fs = std::filesystem;

using emulator::PrinterState;
using emulator::StateError;
using emulator::StateFolder;
using support::bytes;
using support::CertificatePrinter;
using support::fileContent;
using Names = std::vector<std::string>;
using Use = StateFolder::Use;

const emulator::SettingsStore::Values Settings = {{{0x28, 0x08}, bytes("61 E4 00")},
                                                  {{0x28, 0x11}, {}}};

/// Returns a printer with a CA certificate, a certificate and a request. Their names contain
/// special characters.
CertificatePrinter filledPrinter() {
  CertificatePrinter printer;
  const support::Authority authority("RootCA");
  EXPECT_EQ(printer.status(support::uploadCaText("../&quot;a\xC3\xA4.pem", authority.pem())), 1);
  EXPECT_EQ(printer.status(support::generateText("../n")), 1);
  EXPECT_EQ(printer.status(support::generateText("&lt;/printer&gt; 'x'")), 1);
  EXPECT_EQ(
      printer.status(support::uploadSignedText("../n", authority.sign(printer.request("../n")))),
      1);
  return printer;
}

class StateFolderTest : public testing::Test {
 protected:
  std::string path(const std::string& name = "state") const { return m_Folder.path(name); }

  void SetUp() override { fs::create_directory(path()); }

  Names files() const {
    Names names;
    for (const auto& entry : fs::directory_iterator(path())) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string file(const std::string& name) const { return path("state/" + name); }

  void write(const std::string& name, const std::string& content) const {
    std::ofstream(file(name)) << content;
  }

  PrinterState loaded() const { return StateFolder(path(), Use::Look).load(); }

  /// Loads the state and returns the error message, with FOLDER in place of the folder's path.
  std::string failure() const {
    try {
      loaded();
    } catch (const std::exception& error) {
      std::string text = error.what();
      const std::size_t at = text.find(path());
      return at == std::string::npos ? text : text.replace(at, path().size(), "FOLDER");
    }
    return "none";
  }

  void keep(const CertificatePrinter& printer) const {
    StateFolder(path(), Use::Keep).save(Settings, printer.object.store());
  }

 private:
  support::TemporaryFolder m_Folder;
};

TEST_F(StateFolderTest, IsEmptyAtFirst) {
  StateFolder folder(path(), Use::Keep);
  const PrinterState state = folder.load();
  EXPECT_TRUE(state.settings.empty());
  EXPECT_TRUE(state.certificates.authorities().empty());
  EXPECT_TRUE(state.certificates.devices().empty());
  EXPECT_EQ(files(), Names{});
}

TEST_F(StateFolderTest, RestoresTheSavedState) {
  const CertificatePrinter printer = filledPrinter();
  keep(printer);
  PrinterState state = loaded();
  EXPECT_EQ(state.settings, Settings);
  CertificatePrinter again;
  again.object.restore(std::move(state.certificates));
  EXPECT_EQ(again.object.describe(), printer.object.describe());
  EXPECT_EQ(again.certificates(), (Names{"Factory", "../n"}));
  EXPECT_EQ(again.authorities(), Names{"RootCA_Jan__5_2020_To_Dec_25_2030"});
  EXPECT_EQ(again.call(support::caInfoText(again.authorities()[0])).value("ca_file_name"),
            "../\"a\xC3\xA4.pem");
  EXPECT_NE(again.request("&lt;/printer&gt; 'x'"), "");
}

TEST_F(StateFolderTest, HasNumberedFilesThatOnlyTheOwnerCanRead) {
  keep(filledPrinter());
  EXPECT_EQ(files(), (Names{"authority-1.pem", "certificate-2.pem", "key-2.pem", "key-3.pem",
                            "printer.xml", "request-2.pem", "request-3.pem"}));
  for (const std::string& name : files()) {
    struct stat about {};
    ASSERT_EQ(::stat(file(name).c_str(), &about), 0);
    EXPECT_EQ(about.st_mode & 07777U, 0600U) << name;
  }
  EXPECT_TRUE(fileContent(file("key-2.pem")).starts_with("-----BEGIN PRIVATE KEY-----\n"));
}

TEST_F(StateFolderTest, RemovesTheFilesOfADeletedCertificate) {
  keep(filledPrinter());
  StateFolder folder(path(), Use::Keep);
  CertificatePrinter printer;
  printer.object.restore(folder.load().certificates);
  EXPECT_EQ(printer.status(support::deleteCertText("../n")), 1);
  folder.save({}, printer.object.store());
  EXPECT_EQ(files(), (Names{"authority-1.pem", "key-3.pem", "printer.xml", "request-3.pem"}));
  EXPECT_EQ(printer.status(support::generateText("new")), 1);
  folder.save({}, printer.object.store());
  EXPECT_EQ(files(), (Names{"authority-1.pem", "key-3.pem", "key-4.pem", "printer.xml",
                            "request-3.pem", "request-4.pem"}));
}

TEST_F(StateFolderTest, KeepsARenewedCertificate) {
  CertificatePrinter printer;
  StateFolder folder(path(), Use::Keep);
  EXPECT_EQ(printer.status(support::generateText("n")), 1);
  folder.save({}, printer.object.store());
  for (const char* commonName : {"first", "second"}) {
    const support::Authority authority(commonName);
    EXPECT_EQ(printer.status(support::uploadSignedText("n", authority.sign(printer.request("n")))),
              1);
    folder.save({}, printer.object.store());
    EXPECT_EQ(loaded().certificates.findDevice("n")->certificatePem,
              printer.object.store().findDevice("n")->certificatePem);
  }
}

TEST_F(StateFolderTest, DoesNotFollowASymlink) {
  const std::string elsewhere = path("elsewhere");
  std::ofstream(elsewhere) << "mine";
  fs::create_symlink(elsewhere, file("key-2.pem"));
  keep(filledPrinter());
  EXPECT_EQ(fileContent(elsewhere), "mine");
  EXPECT_FALSE(fs::is_symlink(file("key-2.pem")));
}

TEST_F(StateFolderTest, IsUsedByOnePrinterAtATime) {
  const StateFolder folder(path(), Use::Keep);
  try {
    const StateFolder second(path(), Use::Keep);
    FAIL() << "two printers";
  } catch (const StateError& error) {
    EXPECT_EQ(error.what(), path() + ": another zvkprinter uses this folder");
  }
  EXPECT_NO_THROW(StateFolder(path(), Use::Look));
}

TEST_F(StateFolderTest, MustExist) {
  EXPECT_THROW(StateFolder(path("none"), Use::Keep), std::system_error);
  EXPECT_THROW(StateFolder(path("none"), Use::Look), std::system_error);
  std::ofstream(path("file")) << "x";
  EXPECT_THROW(StateFolder(path("file"), Use::Keep), std::system_error);
}

TEST_F(StateFolderTest, FailsIfAFileCannotBeWritten) {
  StateFolder folder(path(), Use::Keep);
  fs::create_directory(file("printer.xml"));
  fs::create_directory(file("printer.xml/x"));
  EXPECT_THROW(folder.save({}, {}), std::system_error);
  EXPECT_EQ(files(), Names{"printer.xml"});
}

TEST_F(StateFolderTest, KeepsThePreviousStateIfAFileCannotBeWritten) {
  StateFolder folder(path(), Use::Keep);
  folder.save(Settings, {});
  fs::create_directories(file("request-2.pem/x"));
  EXPECT_THROW(folder.save({}, filledPrinter().object.store()), std::system_error);
  const PrinterState state = loaded();
  EXPECT_EQ(state.settings, Settings);
  EXPECT_TRUE(state.certificates.authorities().empty());
}

TEST_F(StateFolderTest, ReportsTheMissingFile) {
  for (const char* name : {"authority-1.pem", "key-2.pem", "request-2.pem", "certificate-2.pem"}) {
    keep(filledPrinter());
    fs::remove(file(name));
    EXPECT_EQ(failure(), "FOLDER/" + std::string(name) + ": No such file or directory");
  }
}

TEST_F(StateFolderTest, ReportsTheInvalidFile) {
  keep(filledPrinter());
  const std::string key = fileContent(file("key-3.pem"));
  write("authority-1.pem", "junk");
  EXPECT_EQ(failure(), "FOLDER/authority-1.pem: expected a PEM certificate");
  keep(filledPrinter());
  write("key-2.pem", key);
  EXPECT_EQ(failure(), "FOLDER/key-2.pem: expected a key, and a certificate request for it");
  keep(filledPrinter());
  write("request-3.pem", "");
  EXPECT_EQ(failure(), "FOLDER/key-3.pem: expected a key, and a certificate request for it");
  keep(filledPrinter());
  write("certificate-2.pem", fileContent(file("authority-1.pem")));
  EXPECT_EQ(failure(), "FOLDER/certificate-2.pem: expected a PEM certificate for the key");
  EXPECT_EQ(::ERR_peek_error(), 0U);
}

// A file with a hole, so that it takes no space. Its size does not fit in 32 bits.
TEST_F(StateFolderTest, ReadsNoFileOfFourGibibytes) {
  keep(filledPrinter());
  fs::resize_file(file("printer.xml"), (std::uint64_t{1} << 32U) + 10);
  EXPECT_EQ(failure(), "FOLDER/printer.xml: expected a regular file of at most 64 MiB");
}

TEST_F(StateFolderTest, ReadsOnlyRegularFiles) {
  ASSERT_EQ(::mkfifo(file("printer.xml").c_str(), 0600), 0);
  EXPECT_EQ(failure(), "FOLDER/printer.xml: expected a regular file of at most 64 MiB");
  fs::remove(file("printer.xml"));
  fs::create_directory(file("printer.xml"));
  EXPECT_EQ(failure(), "FOLDER/printer.xml: expected a regular file of at most 64 MiB");
  fs::remove(file("printer.xml"));
  fs::create_symlink("/dev/zero", file("printer.xml"));
  EXPECT_EQ(failure(), "FOLDER/printer.xml: Too many levels of symbolic links");
}

struct IndexRow : support::Row {
  const char* index;
  const char* reason;
};

class BrokenIndex : public StateFolderTest, public testing::WithParamInterface<IndexRow> {};

TEST_P(BrokenIndex, IsReportedWithTheReason) {
  write("printer.xml", GetParam().index);
  EXPECT_EQ(failure(), std::string("FOLDER/printer.xml: ") + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Indexes, BrokenIndex,
    testing::Values(
        IndexRow{{"Empty"}, "", "No document element found"},
        IndexRow{{"Cut"}, "<printer version=\"1\"><setting", "Error parsing start element tag"},
        IndexRow{{"OtherDocument"},
                 "<x version=\"1\"/>",
                 "expected a file of this version of zvkprinter"},
        IndexRow{{"OtherVersion"},
                 "<printer version=\"2\"/>",
                 "expected a file of this version of zvkprinter"},
        IndexRow{{"OtherElement"}, "<printer version=\"1\"><x/></printer>", "invalid element 'x'"},
        IndexRow{{"SettingWithoutValue"},
                 "<printer version=\"1\"><setting group=\"1\" object=\"2\"/></printer>",
                 "invalid element 'setting'"},
        IndexRow{
            {"SettingOfALargeGroup"},
            "<printer version=\"1\"><setting group=\"256\" object=\"2\" value=\"\"/></printer>",
            "invalid element 'setting'"},
        IndexRow{{"SettingOfNoNumber"},
                 "<printer version=\"1\"><setting group=\"x\" object=\"2\" value=\"\"/></printer>",
                 "invalid element 'setting'"},
        IndexRow{{"SettingOfNoBase64"},
                 "<printer version=\"1\"><setting group=\"1\" object=\"2\" value=\"x\"/></printer>",
                 "invalid element 'setting'"},
        IndexRow{{"DeviceWithoutNumber"},
                 "<printer version=\"1\"><device name=\"x\" signed=\"false\"/></printer>",
                 "invalid element 'device'"},
        IndexRow{{"AuthorityOfNumberZero"},
                 "<printer version=\"1\"><authority number=\"0\" name=\"x\" file=\"x\"/></printer>",
                 "invalid element 'authority'"}),
    support::rowName);

TEST_F(StateFolderTest, RejectsARepeatedCertificateName) {
  keep(filledPrinter());
  std::string index = fileContent(file("printer.xml"));
  index.replace(index.find("name=\"../n\""), 11, "name=\"&lt;/printer&gt; 'x'\"");
  write("printer.xml", index);
  EXPECT_EQ(failure(), "FOLDER/printer.xml: invalid element 'device'");
}

TEST_F(StateFolderTest, RejectsARepeatedNumberOrName) {
  keep(filledPrinter());
  const std::string index = fileContent(file("printer.xml"));
  const std::size_t start = index.find("<authority");
  const std::string authority = index.substr(start, index.find('>', start) + 1 - start);
  write("printer.xml", std::string(index).insert(start, authority));
  EXPECT_EQ(failure(), "FOLDER/printer.xml: invalid element 'authority'");
  std::string other = authority;
  other.replace(other.find("name=\"RootCA"), 12, "name=\"OtherCA");
  write("printer.xml", std::string(index).insert(start, other));
  EXPECT_EQ(failure(), "FOLDER/printer.xml: invalid element 'authority'");
  other = authority;
  other.replace(other.find("number=\"1\""), 10, "number=\"9\"");
  fs::copy_file(file("authority-1.pem"), file("authority-9.pem"));
  write("printer.xml", std::string(index).insert(start, other));
  EXPECT_EQ(failure(), "FOLDER/printer.xml: invalid element 'authority'");
}

}  // namespace
