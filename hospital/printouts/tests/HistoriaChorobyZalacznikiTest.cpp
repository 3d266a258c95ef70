#include "framework/program/KvnProgram.h"
#include "hospital/printouts/dHistoriaChoroby.h"
#include "platform/firebird/FbConnection.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

// The pictures a medical-history printout attaches come from the documents database: the parts
// of one stored document, or every part kept for an original entry of the main database.

namespace {

class HistoriaChorobyZalacznikiTest : public SysdbaSessionTest {
protected:
    HistoriaChorobyZalacznikiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        database->SetSystemVariables(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() +
                                     QStringLiteral("\r\n"));
        // Document 11 of entry 500 in two parts stored out of order, document 12 of entry 501.
        for (const char* sql :
             {"INSERT INTO Dokumenty_teczki (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE, OPIS) VALUES (11, 2, 500, "
              "'J', x'0203', 'drugi')",
              "INSERT INTO Dokumenty_teczki (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE, OPIS) VALUES (11, 1, 500, "
              "'B', x'01', 'pierwszy')",
              "INSERT INTO Dokumenty_teczki (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE, OPIS) VALUES (12, 1, 501, "
              "'P', x'04', 'inny')"})
            documents->Connection().ExecuteImmediate(QString::fromLatin1(sql));
    }
    static void TearDownTestSuite() {
        documents.reset();
        SysdbaSessionTest::TearDownTestSuite();
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(module->Dokumenty());
    }

    static QStringList Opis(const std::vector<TZalacznikDokumentu>& zalaczniki) {
        QStringList wynik;
        for (const TZalacznikDokumentu& z : zalaczniki)
            wynik << QStringLiteral("%1 %2 %3 %4")
                         .arg(z.Lp)
                         .arg(z.Zawartosc, z.Opis, QString::fromLatin1(z.Dane.toByteArray().toHex()));
        return wynik;
    }

    static inline std::unique_ptr<FbTestDatabase> documents;
};

TEST_F(HistoriaChorobyZalacznikiTest, ADocumentsPartsAndAnEntrysPartsComeByPosition) {
    const struct {
        const char* nazwa;
        std::vector<TZalacznikDokumentu> zalaczniki;
        QStringList oczekiwane;
    } przypadki[] = {
        {"document 11",
         TdmHistoriaChoroby::ZalacznikiDokumentu(11),
         {QStringLiteral("1 B pierwszy 01"), QStringLiteral("2 J drugi 0203")}},
        {"document 12", TdmHistoriaChoroby::ZalacznikiDokumentu(12), {QStringLiteral("1 P inny 04")}},
        {"entry 500",
         TdmHistoriaChoroby::ZalacznikiOryginalu(500),
         {QStringLiteral("1 B pierwszy 01"), QStringLiteral("2 J drugi 0203")}},
        {"entry 501", TdmHistoriaChoroby::ZalacznikiOryginalu(501), {QStringLiteral("1 P inny 04")}},
        {"no document", TdmHistoriaChoroby::ZalacznikiDokumentu(500), {}},
        {"no entry", TdmHistoriaChoroby::ZalacznikiOryginalu(11), {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Opis(p.zalaczniki), p.oczekiwane) << p.nazwa;
}

} // namespace
