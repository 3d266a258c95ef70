#include "framework/program/KvnProgram.h"
#include "ui/shell/KvnBuiltInTexts.h"
#include "ui/tests/UiTestDatabase.h"

#include <gtest/gtest.h>

TEST(BuiltInTexts, EveryDictionaryIsThereInItsOrderWithTheFullOnesFilled) {
    TKvnProgram program;
    InstallBuiltInTexts(program);
    const QStringList sections = program.Params.SectionNames();
    // The delivered dictionaries and the units of a prescribed quantity, which have their own.
    ASSERT_EQ(sections.size(), 444);
    EXPECT_EQ(program.Params.ReadAsString("JednostkiMiaryLekow", "OPK"), QStringLiteral("op."));
    EXPECT_EQ(sections.first(), QStringLiteral("PracujacegoTyp"));
    EXPECT_EQ(sections.at(1), QStringLiteral("SladuTyp"));
    EXPECT_EQ(sections.last(), QStringLiteral("Teledzialania"));
    EXPECT_TRUE(program.Params.IsSection(QStringLiteral("RodzajeDodatkow i RodzajeStazowego")));

    EXPECT_EQ(program.Params.ReadAsString("PracujacegoTyp", "7"),
              QStringLiteral("Definicje dekretacji płacowych"));
    EXPECT_EQ(program.Params.ReadAsString("Plec", "N"), QStringLiteral("Nieznana"));
    EXPECT_EQ(program.Params.ReadAsString("StatusWyrobuMed", "-"), QStringLiteral("Do wysłania"));
    EXPECT_EQ(program.Params.ReadAsString("StatusWyrobuMed", "+"), QStringLiteral("Wysłany"));
    EXPECT_EQ(program.Params.ReadAsString("StatusWyrobuMed", "!"), QStringLiteral("Pobrano dokument"));
    EXPECT_EQ(program.Params.ReadAsString("ZadaniaSVorn", "NB"), QStringLiteral("Backup przyrostowy"));
    EXPECT_EQ(
        program.GetDictionary({}, QStringLiteral("TakNie")).remove(u'\r').split(u'\n', Qt::SkipEmptyParts),
        QStringList({"T=Tak", "N=Nie"}));
    EXPECT_EQ(program.StartedParams(), BuiltInParamsText());

    EXPECT_EQ(program.Formats.SectionNames(), QStringList({"Display", "Edit"}));
    EXPECT_EQ(program.Formats.ReadAsString("Display", "DateTimeFormat"), QStringLiteral("dd/mm/yyyy hh:nn"));
    EXPECT_EQ(program.Formats.ReadAsString("Edit", "FormatICD4"), QStringLiteral(">c<99.9"));
    EXPECT_EQ(program.Formats.ReadAsString("Edit", "Pesel"), QStringLiteral("99999999999"));
    EXPECT_TRUE(program.Formats.IsKey("Edit", "Nazwisko"));
    EXPECT_EQ(program.Formats.ReadAsString("Edit", "Nazwisko", "x"), QString());
}

class BuiltInTextsDatabaseTest : public UiDatabaseTest {};

TEST_F(BuiltInTextsDatabaseTest, StoredSectionsCannotReplaceBuiltInDictionariesThatAreNotOverridable) {
    module->BindProgram(*program);
    InstallBuiltInTexts(*program);
    Db().Exec("UPDATE Systemu_dane SET WYKAZYDANYCH = :w",
              {QStringLiteral("[Plec]\nK=Inna\nX=Obca\n[TakNie]\nT=Jasne\n[GrupyFirm]\nZ=Zagraniczne\n"
                              "[WlasnySlownik]\nA=Pierwszy\n")});
    module->ReloadSystemData();
    const TKvnParamList& params = program->Params;
    EXPECT_EQ(params.ReadAsString("Plec", "K"), QStringLiteral("Kobieta"));
    EXPECT_FALSE(params.IsKey("Plec", "X"));
    EXPECT_EQ(params.ReadAsString("TakNie", "T"), QStringLiteral("Tak"));
    EXPECT_EQ(params.ReadAsString("WlasnySlownik", "A"), QStringLiteral("Pierwszy"));
    EXPECT_EQ(params.ReadAsString("GrupyFirm", "Z"), QStringLiteral("Zagraniczne")); // overridable
    // A code the database never stored still has its built-in description.
    EXPECT_EQ(params.ReadAsString("StanyLozek", "R"), QStringLiteral("Remont"));
    EXPECT_EQ(program->Formats.ReadAsString("Display", "KodPocztowy"), QStringLiteral("99-999"));
    Db().Exec("UPDATE Systemu_dane SET WYKAZYDANYCH = NULL");
}
