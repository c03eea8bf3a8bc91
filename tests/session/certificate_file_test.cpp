#include "session/certificate_file.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "profiles.h"
#include "testing/certificates.h"
#include "testing/files.h"
#include "testing/open_descriptors.h"

namespace {

using profiles::NoProblem;
using profiles::Problem;
using profiles::problemOf;
using session::CertificateFile;
using session::CertificateUse;
using support::certificatePem;
using support::CertificateText;

// Seconds since 1970. The certificates are valid from 2020-01-05 to 2030-12-25.
constexpr std::time_t Start = 1578182400;
constexpr std::time_t End = 1924387200;
constexpr std::time_t Now = 1700000000;

const CertificateText Ca = {.isAuthority = true};

Problem problemWith(const std::string& pem, CertificateUse use = CertificateUse::Authority,
                    std::time_t now = Now) {
  return problemOf([&] { (void)session::checkCertificate(pem, "dir/f.pem", use, now); });
}

Problem expected(const std::string& what, const std::string& got = "") {
  return {"dir/f.pem", got, what};
}

const Problem NotOne = expected("exactly one certificate in PEM form");

TEST(CertificateFile, HasTheNamesThatThePrinterUses) {
  const std::string pem = certificatePem(Ca);
  const CertificateFile file =
      session::checkCertificate(pem, "dir/f.pem", CertificateUse::Authority, Now);
  EXPECT_EQ(file.fileName, "f.pem");
  EXPECT_EQ(file.caName, "RootCA_Jan__5_2020_To_Dec_25_2030");
  EXPECT_EQ(file.pem, pem);
}

TEST(CertificateFile, NamesACertificateWithoutACommonNameByItsFile) {
  const CertificateFile file =
      session::checkCertificate(certificatePem({.subject = {{"O", "x"}}, .isAuthority = true}),
                                "f.pem", CertificateUse::Authority, Now);
  EXPECT_EQ(file.caName, "f.pem");
}

TEST(CertificateFile, HasExactlyOneCertificate) {
  const std::string pem = certificatePem(Ca);
  EXPECT_EQ(problemWith("a comment\n" + pem + "another\n"), NoProblem);
  EXPECT_EQ(problemWith(""), NotOne);
  EXPECT_EQ(problemWith("hello\n"), NotOne);
  EXPECT_EQ(problemWith(pem + pem), NotOne);
  EXPECT_EQ(problemWith(support::certificateDer(Ca)), NotOne);
}

TEST(CertificateFile, HasNoPrivateKey) {
  const std::string key = "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
  EXPECT_EQ(problemWith(certificatePem(Ca) + key), NotOne);
  EXPECT_EQ(problemWith(key + certificatePem(Ca)), NotOne);
  EXPECT_EQ(problemWith(key), expected("exactly one certificate in PEM form", "PRIVATE KEY"));
}

TEST(CertificateFile, IsNotDamaged) {
  std::string pem = certificatePem(Ca);
  const std::string cut = pem.substr(0, pem.size() / 2);
  EXPECT_EQ(problemWith(cut), NotOne);
  EXPECT_EQ(problemWith(pem + cut), NotOne);
  EXPECT_EQ(problemWith("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"),
            expected("exactly one certificate in PEM form", "CERTIFICATE"));
}

TEST(CertificateFile, IsWithinItsDates) {
  const std::string pem = certificatePem(Ca);
  for (const CertificateUse use : {CertificateUse::Authority, CertificateUse::Printer}) {
    EXPECT_EQ(problemWith(pem, use, Start), NoProblem);
    EXPECT_EQ(problemWith(pem, use, End), NoProblem);
    EXPECT_EQ(problemWith(pem, use, Start - 1),
              expected("a certificate that is valid already, by the clock of this computer",
                       "2020-01-05"));
    EXPECT_EQ(
        problemWith(pem, use, End + 1),
        expected("a certificate that is still valid, by the clock of this computer", "2030-12-25"));
  }
}

TEST(CertificateFile, MayHaveDatesAfter2038) {
  constexpr std::time_t end = 4'102'444'800;  // 2100-01-01
  const std::string pem = certificatePem({.to = "21000101000000Z", .isAuthority = true});
  for (const std::time_t now : {Now, std::time_t{1} << 31U, end}) {
    EXPECT_EQ(problemWith(pem, CertificateUse::Authority, now), NoProblem);
  }
  EXPECT_EQ(
      problemWith(pem, CertificateUse::Authority, end + 1),
      expected("a certificate that is still valid, by the clock of this computer", "2100-01-01"));
}

TEST(CertificateFile, IsOneOfAnAuthorityWhereOneIsNeeded) {
  const Problem notAuthority = expected("the certificate of an authority (CA)", "RootCA");
  EXPECT_EQ(problemWith(certificatePem()), notAuthority);
  EXPECT_EQ(problemWith(certificatePem({.isAuthority = false})), notAuthority);
  EXPECT_EQ(problemWith(certificatePem(), CertificateUse::Printer), NoProblem);
  EXPECT_EQ(problemWith(certificatePem({.isAuthority = false}), CertificateUse::Printer),
            NoProblem);
}

TEST(CertificateFile, FitsARequest) {
  const Problem tooLarge = expected("a certificate of at most about 11900 bytes");
  for (const CertificateUse use : {CertificateUse::Authority, CertificateUse::Printer}) {
    EXPECT_EQ(problemWith(certificatePem({.isAuthority = true, .commentSize = 8000}), use),
              NoProblem);
    EXPECT_EQ(problemWith(certificatePem({.isAuthority = true, .commentSize = 9000}), use),
              tooLarge);
  }
}

TEST(CertificateFile, HasANameWithoutControlCharacters) {
  const auto check = [](const std::string& path) {
    return problemOf([&] {
      (void)session::checkCertificate(certificatePem(Ca), path, CertificateUse::Authority, Now);
    });
  };
  EXPECT_EQ(check("a\nb/f.pem"), NoProblem);
  EXPECT_EQ(check("f\n.pem"), (Problem{"f\n.pem", "", "a file name without control characters"}));
}

TEST(CertificateFile, IsRead) {
  const support::TemporaryFolder folder;
  const std::string pem = certificatePem(Ca);
  const std::string path = folder.write("f.pem", pem);
  const long before = support::openDescriptors();
  EXPECT_EQ(session::readCertificateFile(path, CertificateUse::Authority, Now).pem, pem);
  EXPECT_EQ(support::openDescriptors(), before);
}

TEST(CertificateFile, IsARegularFileThatCanBeRead) {
  const support::TemporaryFolder folder;
  const auto read = [](const std::string& path) {
    return problemOf(
        [&] { (void)session::readCertificateFile(path, CertificateUse::Authority, Now); });
  };
  const std::string missing = folder.path("missing");
  EXPECT_EQ(read(missing),
            (Problem{missing, "No such file or directory", "a certificate file that can be read"}));
  const std::string pipe = folder.path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(read(pipe), (Problem{pipe, "", "a regular file with a certificate"}));
  EXPECT_EQ(read(folder.path(".")).expected, "a regular file with a certificate");
  const std::string large = folder.write("large", std::string(70000, 'x'));
  EXPECT_EQ(read(large), (Problem{large, "", "a certificate of at most about 11900 bytes"}));
}

}  // namespace
