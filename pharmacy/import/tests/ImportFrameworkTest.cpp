#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "pharmacy/import/KvnComboNavigator.h"
#include "pharmacy/import/KvnTextDataSet.h"
#include "pharmacy/import/dImport.h"
#include "pharmacy/import/tests/PlikiImportu.h"
#include "pharmacy/import/tmpKvnImportForm.h"
#include "platform/data/KvnField.h"
#include "testsupport/ErrorText.h"
#include "testsupport/SourceTree.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An import of three targets, counting how often it tests the file and the schema.
class OknoImportu : public TkvnImportForm {
public:
    OknoImportu() {
        ActionList()->Params.SetSection(QStringLiteral("TEST"),
                                        {u"NAZWA"_qs, QString(), u"ILOSC"_qs, u"REFUNDACJA"_qs, u"STALA"_qs},
                                        aplmClear);
    }
    int testySchematu = 0;
    int testyStruktury = 0;
    using TkvnImportForm::SetPlikImportu;

protected:
    bool TestSchema() override {
        ++testySchematu;
        return true;
    }
    bool TestStructure() override {
        ++testyStruktury;
        return true;
    }
};

class ImportFrameworkTest : public SysdbaSessionTest {
protected:
    ImportFrameworkTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM SchematyImportu"));
    }

    QString Plik(const QByteArray& bytes, const QString& name) {
        return PlikiImportu::Zapisz(m_dir, bytes, name);
    }

    // A schema of type TEST mapping the targets as given.
    void Schemat(int klucz, const QString& nazwa, const QString& polaczenia) {
        Db().Exec(QStringLiteral("INSERT INTO SchematyImportu (KLUCZ, NAZWA, TYPSCHEMATU, SCHEMAT) VALUES "
                                 "(:k, :n, 'TEST', :s)"),
                  {klucz, nazwa, QStringLiteral("[POLACZENIA]\n") + polaczenia + u'\n'});
    }

    KvnInteractionScope rozmowa;
    QTemporaryDir m_dir;
};

TEST_F(ImportFrameworkTest, MappedValuesConstantsAndUnmappedTargets) {
    Schemat(1, QStringLiteral("Hurtownia"),
            QStringLiteral("NAZWA=F1\nILOSC=\nREFUNDACJA=\"TAK\"\nSTALA=  8 %  "));
    OknoImportu okno;
    okno.OtworzSchematy(QStringLiteral("TEST"), {});
    ASSERT_TRUE(okno.JestSchemat());
    // The file has a column of every target's own name too: only the mapping counts.
    okno.WybierzPlik(Plik("NAZWA;ILOSC;x\nAspiryna;10;y\n", QStringLiteral("dane.csv")));
    ASSERT_TRUE(okno.InputDataOpened());
    okno.PlikImportu()->Last();
    EXPECT_EQ(okno.InputValue(QStringLiteral("nazwa")), u"10");
    EXPECT_EQ(okno.InputValue(QStringLiteral("ILOSC")), QString()) << "unmapped target, column of its name";
    EXPECT_EQ(okno.InputValue(QStringLiteral("REFUNDACJA")), u"TAK");
    EXPECT_EQ(okno.InputValue(QStringLiteral("STALA")), u"8 %");
    EXPECT_EQ(okno.InputValue(QStringLiteral("NAZWA"), false), QString()) << "no column NAZWA in a CSV";
    EXPECT_EQ(okno.InputValue(QStringLiteral("F0"), false), u"Aspiryna");
    EXPECT_EQ(okno.InputValue({}), QString());
    EXPECT_EQ(okno.InputInteger(QStringLiteral("NAZWA")), 10);
    EXPECT_TRUE(okno.IsInputField(QStringLiteral("NAZWA"), true));
    EXPECT_FALSE(okno.IsInputField(QStringLiteral("ILOSC"), true));
    EXPECT_EQ(okno.PolaDocelowe(), (QStringList{u"NAZWA"_qs, u"ILOSC"_qs, u"REFUNDACJA"_qs, u"STALA"_qs}));

    // The file's columns the schema maps are marked.
    EXPECT_EQ(okno.KolumnyZaznaczone(), QStringList{u"F1"_qs});

    // PrzepiszWgSchematu: the mapped values by the target's type.
    TKvnClientDataSet cel;
    cel.AddField(QStringLiteral("NAZWA"), KvnFieldType::String, 20);
    cel.AddField(QStringLiteral("REFUNDACJA"), KvnFieldType::Boolean);
    cel.AddField(QStringLiteral("ILOSC"), KvnFieldType::Float);
    cel.CreateDataSet();
    cel.Append();
    okno.PrzepiszWgSchematu(cel);
    EXPECT_EQ(cel.FieldByName(QStringLiteral("NAZWA")).AsString(), u"10");
    EXPECT_TRUE(cel.FieldByName(QStringLiteral("REFUNDACJA")).AsBoolean());
    EXPECT_TRUE(cel.FieldByName(QStringLiteral("ILOSC")).IsNull());
}

TEST_F(ImportFrameworkTest, TextsIntoFieldsByType) {
    OknoImportu okno;
    TKvnClientDataSet d;
    d.AddField(QStringLiteral("B"), KvnFieldType::Boolean);
    d.AddField(QStringLiteral("I"), KvnFieldType::Integer);
    d.AddField(QStringLiteral("F"), KvnFieldType::Float);
    d.AddField(QStringLiteral("D"), KvnFieldType::DateTime);
    d.CreateDataSet();
    d.Append();
    KvnField& b = d.FieldByName(QStringLiteral("B"));
    const struct {
        const char* text;
        bool value;
    } logiczne[] = {{"T", true},  {"tak", true},  {"y", true}, {"Yes", true}, {"TRUE", true},
                    {"N", false}, {"NIE", false}, {"", false}, {"1", false},  {"TA", false}};
    for (const auto& c : logiczne) {
        SCOPED_TRACE(c.text);
        okno.DoPola(b, QString::fromLatin1(c.text));
        EXPECT_EQ(b.AsBoolean(), c.value);
    }
    okno.DoPola(d.FieldByName(QStringLiteral("I")), QStringLiteral("12x"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("I")).AsInteger(), 0);
    okno.DoPola(d.FieldByName(QStringLiteral("F")), QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("F")).AsFloat(), 2.5);
    okno.DoPola(d.FieldByName(QStringLiteral("D")), QStringLiteral("2027-03-31"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("D")).AsDateTime().date(), QDate(2027, 3, 31));
}

TEST_F(ImportFrameworkTest, InputTypesAndTheirBoxes) {
    OknoImportu okno;
    okno.OtworzSchematy(QStringLiteral("TEST"), {});
    // XLSX and any unknown type: refused, nothing open.
    for (const char* name : {"arkusz.xlsx", "dane.xyz"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Blad([&] { okno.WybierzPlik(Plik("PK", QString::fromLatin1(name))); }),
                  u"Wybrany typ pliku nie jest obsługiwany");
        EXPECT_FALSE(okno.InputDataOpened());
        EXPECT_EQ(okno.PlikImportu(), nullptr);
    }
    // A spreadsheet: its sheets but those ending with "_", and the header switch.
    okno.WybierzPlik(KvnSourceTree::Path(QStringLiteral("pharmacy/import/tests/data/faktura.xls")));
    EXPECT_EQ(okno.InputType(), u"XLS");
    QStringList arkusze;
    for (int i = 0; i < okno.cbArkusz->count(); ++i)
        arkusze << okno.cbArkusz->itemText(i);
    EXPECT_EQ(arkusze, (QStringList{u"Faktura"_qs, u"Drugi"_qs}));
    EXPECT_FALSE(okno.cbArkusz->isHidden());
    EXPECT_TRUE(okno.PlikImportu()->FindField(QStringLiteral("Nazwa")));
    okno.UstawNaglowek(false);
    EXPECT_TRUE(okno.PlikImportu()->FindField(QStringLiteral("F2")));
    EXPECT_EQ(okno.PlikImportu()->RecordCount(), 3);
    okno.UstawArkusz(QStringLiteral("Drugi"));
    EXPECT_EQ(okno.PlikImportu()->RecordCount(), 1);

    // A CSV: the delimiter box; changing the delimiter reads the file again, without new tests.
    okno.WybierzPlik(Plik("a,b;c\n", QStringLiteral("dane.csv")));
    EXPECT_FALSE(okno.cbArkusz->isVisible());
    EXPECT_FALSE(okno.cbSeparator->isHidden());
    EXPECT_EQ(okno.PlikImportu()->FieldCount(), 2);
    const int schemat = okno.testySchematu;
    const int struktura = okno.testyStruktury;
    okno.UstawSeparator(u',');
    EXPECT_EQ(okno.PlikImportu()->FieldCount(), 2);
    EXPECT_EQ(okno.PlikImportu()->FieldByName(QStringLiteral("F0")).AsString(), u"a");
    EXPECT_EQ(okno.testySchematu, schemat);
    EXPECT_EQ(okno.testyStruktury, struktura);
    okno.UstawSeparator(u';');

    // A KMS invoice: the header fields fill the invoice box.
    okno.WybierzPlik(Plik("-NR FAKTURY-\n FV/1\n-NAZWA-----\n Aspiryna\n", QStringLiteral("f.kms")));
    EXPECT_EQ(okno.InputType(), u"KMS");
    ASSERT_EQ(okno.cbSymbolFaktury->count(), 1);
    EXPECT_EQ(okno.cbSymbolFaktury->itemText(0), u"NR FAKTURY");
    EXPECT_TRUE(okno.cbSeparator->isHidden());
}

// The input grid: the columns the schema maps take the inactive border's colour and the others
// the window's; no column opens wider than 450 pixels, not even one whose title asks for more;
// the connections grid's source column offers the input's fields, sorted.
TEST_F(ImportFrameworkTest, InputColumnsMarkedCappedAndOfferedAsSources) {
    Schemat(1, QStringLiteral("Hurtownia"), QStringLiteral("NAZWA=ILOSC\nILOSC=\nREFUNDACJA=\"TAK\""));
    OknoImportu okno;
    okno.OtworzSchematy(QStringLiteral("TEST"), {});
    const QString dluga = QString(120, u'D');
    const QString plik =
        Plik("-NAZWA-----ILOSC-" + dluga.toLatin1() + "---\n Aspiryna  10   x\n", QStringLiteral("f.kms"));
    okno.WybierzPlik(plik);
    ASSERT_TRUE(okno.InputDataOpened());
    ASSERT_EQ(okno.grdPlik->ColumnCount(), 3);
    ASSERT_NE(okno.ColorSelected(), okno.ColorUnSelected());
    const auto kolumna = [&](const QString& name) { return okno.grdPlik->ColumnByFieldName(name); };
    EXPECT_EQ(kolumna(QStringLiteral("ILOSC"))->Color, okno.ColorSelected());
    EXPECT_EQ(kolumna(QStringLiteral("NAZWA"))->Color, okno.ColorUnSelected());
    const int ilosc = okno.grdPlik->ColumnIndex(kolumna(QStringLiteral("ILOSC")));
    EXPECT_EQ(okno.grdPlik->model()->index(0, ilosc).data(Qt::BackgroundRole).value<QColor>(),
              okno.ColorSelected());

    QHeaderView* naglowek = okno.grdPlik->horizontalHeader();
    const int szeroka = okno.grdPlik->ColumnIndex(kolumna(dluga));
    EXPECT_GT(naglowek->sectionSizeHint(szeroka), TkvnImportForm::MaxColumnWidth);
    EXPECT_EQ(naglowek->sectionSize(szeroka), TkvnImportForm::MaxColumnWidth);
    EXPECT_LT(naglowek->sectionSize(okno.grdPlik->ColumnIndex(kolumna(QStringLiteral("NAZWA")))),
              TkvnImportForm::MaxColumnWidth);

    // The source column's list, for a user who may edit schemas only.
    const auto lista = [&](const char* name) {
        return okno.grdPolaczenia->ColumnByFieldName(QString::fromLatin1(name))->PickList;
    };
    ASSERT_FALSE(okno.PrawaDoSchematu());
    EXPECT_TRUE(lista("PoleZrodlowe").isEmpty());
    program->UserId = QStringLiteral("SYSDBA");
    okno.OtworzSchematy(QStringLiteral("TEST"), {});
    ASSERT_TRUE(okno.PrawaDoSchematu());
    okno.WybierzPlik(plik);
    EXPECT_EQ(lista("PoleZrodlowe"), (QStringList{dluga, u"ILOSC"_qs, u"NAZWA"_qs}));
    EXPECT_TRUE(lista("PoleDocelowe").isEmpty());
}

TEST_F(ImportFrameworkTest, FilterBoxAppliesTheCondition) {
    OknoImportu okno;
    okno.WybierzPlik(Plik("abc;1\nabd;7\nxyz;9\n", QStringLiteral("dane.csv")));
    okno.edFiltr->setText(QStringLiteral("F0 like 'ab%' and F1 > 5"));
    EXPECT_TRUE(okno.UstawFiltr(true));
    EXPECT_EQ(okno.PlikImportu()->RecordCount(), 1);
    EXPECT_TRUE(okno.edFiltr->isReadOnly());
    EXPECT_FALSE(okno.UstawFiltr(false));
    EXPECT_EQ(okno.PlikImportu()->RecordCount(), 3);
    okno.edFiltr->setText(QStringLiteral("F0 = 'abc"));
    EXPECT_TRUE(Blad([&] { okno.UstawFiltr(true); }).startsWith(u"Niepoprawny warunek filtrowania"));
    EXPECT_FALSE(okno.chFiltr->isChecked());
    EXPECT_EQ(okno.PlikImportu()->RecordCount(), 3);
}

TEST_F(ImportFrameworkTest, SchemaMadeSavedAndUpdated) {
    OknoImportu okno;
    okno.OtworzSchematy(QStringLiteral("TEST"), {});
    EXPECT_FALSE(okno.JestSchemat());
    const QString plik = Plik("Aspiryna;10\n", QStringLiteral("hurt.csv"));
    okno.WybierzPlik(plik);
    okno.KvnTestForm();
    okno.actNowy->Execute();
    TdmImport& dm = *okno.dmImport();
    EXPECT_EQ(dm.SchematyImportu()->FieldByName(QStringLiteral("ZRODLO")).AsString(), plik.toUpper());
    // No name: refused, the row stays in edit.
    EXPECT_EQ(Blad([&] { okno.actZapisz->Execute(); }), u"Brak nazwy schematu");
    EXPECT_NE(dm.SchematyImportu()->State(), KvnDataSetState::Browse);

    okno.edNazwa->setText(QStringLiteral("Hurtownia ABC"));
    dm.PolaczeniaSchematu()->First();
    ASSERT_EQ(dm.PolaczeniaSchematu()->RecordCount(), 4);
    dm.PolaczeniaSchematu()->Edit();
    dm.PolaczeniaSchematu()->FieldByName(QStringLiteral("PoleZrodlowe")).SetAsString(QStringLiteral("F0"));
    dm.PolaczeniaSchematu()->Post();
    // The user adds no targets of his own.
    EXPECT_THROW(dm.PolaczeniaSchematu()->Append(), EKvnAbort);
    okno.actZapisz->Execute();
    EXPECT_EQ(dm.SchematyImportu()->State(), KvnDataSetState::Browse);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM SchematyImportu WHERE NAZWA = 'Hurtownia ABC'")), 1);
    EXPECT_TRUE(okno.JestSchemat());
    EXPECT_EQ(okno.PoleZrodlowe(QStringLiteral("NAZWA")), u"F0");
    EXPECT_EQ(okno.InputValue(QStringLiteral("NAZWA")), u"Aspiryna");

    // A new target joins the list; updating keeps the sources and drops what is no longer there.
    okno.ActionList()->Params.SetSection(QStringLiteral("TEST"), {u"NAZWA"_qs, u"CENA"_qs}, aplmClear);
    rozmowa.Script().AnswerNext(true);
    okno.actAktualizacjaSchematu->Execute();
    const TKvnParamList schemat = dm.Schemat();
    EXPECT_EQ(const_cast<TKvnParamList&>(schemat).GetSection(QStringLiteral("POLACZENIA")),
              (QStringList{u"NAZWA=F0"_qs, u"CENA="_qs}));

    rozmowa.Script().AnswerNext(false);
    EXPECT_THROW(okno.actUsun->Execute(), EKvnAbort);
    rozmowa.Script().AnswerNext(true);
    okno.actUsun->Execute();
    EXPECT_FALSE(okno.JestSchemat());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM SchematyImportu")), 0);
}

TEST_F(ImportFrameworkTest, TargetListMadeFromADataSet) {
    OknoImportu okno;
    TKvnClientDataSet d;
    for (const char* name : {"KLUCZ", "NAZWA", "UTWORZYL", "CENA", "UWAGI", "ZDJECIE", "ILOSC"})
        d.AddField(QString::fromLatin1(name),
                   QByteArray(name) == "CENA"      ? KvnFieldType::Float
                   : QByteArray(name) == "ZDJECIE" ? KvnFieldType::Blob
                   : QByteArray(name) == "ILOSC"   ? KvnFieldType::Integer
                                                   : KvnFieldType::String,
                   QByteArray(name) == "ZDJECIE" || QByteArray(name) == "CENA" || QByteArray(name) == "ILOSC"
                       ? 0
                       : 10);
    okno.UtworzSchemat(d, QStringLiteral("TEST"), QStringLiteral("R"), QStringLiteral("uwagi;"),
                       QStringLiteral("DOK_X;DOK_Y"), false, true, QStringLiteral("P_"));
    EXPECT_EQ(okno.ActionList()->Params.GetSection(QStringLiteral("TEST.R")),
              (QStringList{u"P_CENA"_qs, u"P_ILOSC"_qs, u"P_NAZWA"_qs, u"DOK_X"_qs, u"DOK_Y"_qs}));
    okno.UtworzSchemat(d, QStringLiteral("TEST"), QStringLiteral("R"), QStringLiteral("NAZWA;UWAGI;CENA;"),
                       QStringLiteral("Z"), true, false);
    EXPECT_EQ(okno.ActionList()->Params.GetSection(QStringLiteral("TEST.R")),
              (QStringList{u"P_CENA"_qs, u"P_ILOSC"_qs, u"P_NAZWA"_qs, u"DOK_X"_qs, u"DOK_Y"_qs, u"ILOSC"_qs,
                           u"Z"_qs}));
}

TEST_F(ImportFrameworkTest, SchemaBoxRefusedChangeReturnsToTheLastSchema) {
    Schemat(1, QStringLiteral("A"), QStringLiteral("NAZWA=F0"));
    Schemat(2, QStringLiteral("B"), QStringLiteral("NAZWA=F1"));
    OknoImportu okno;
    okno.OtworzSchematy(QStringLiteral("TEST"), {});
    EXPECT_EQ(okno.cbSchemat->count(), 2);
    EXPECT_EQ(okno.dmImport()->Klucz(), 1);
    okno.cbSchemat->Wybierz(QStringLiteral("2"));
    EXPECT_EQ(okno.dmImport()->Klucz(), 2);
    EXPECT_EQ(okno.PoleZrodlowe(QStringLiteral("NAZWA")), u"F1");
    okno.cbSchemat->BeforeChange = [](TKvnComboNavigator&) { throw EKvnError(QStringLiteral("Nie teraz")); };
    EXPECT_EQ(Blad([&] { okno.cbSchemat->Wybierz(QStringLiteral("1")); }), u"Nie teraz");
    EXPECT_EQ(okno.cbSchemat->Value(), u"2");
    EXPECT_EQ(okno.dmImport()->Klucz(), 2);
}

} // namespace
