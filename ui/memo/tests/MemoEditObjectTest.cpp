#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnLabel.h"
#include "ui/controls/KvnScrollBox.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBRadioGroup.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"
#include "ui/tests/UiTestDatabase.h"

#include <QGridLayout>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <utility>

namespace {

const char* const kBadanie =
    "[lblWaga]\r\nTypPola=TTEXT\r\nCaption=Waga ciała\r\nLeft=8\r\nTop=8\r\nWidth=70\r\n"
    "Height=20\r\n"
    "[edWaga]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=10\r\nLeft=90\r\nTop=8\r\nWidth=80\r\n"
    "Height=22\r\n"
    "[dtData]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=11\r\nLeft=90\r\nTop=40\r\nWidth=120\r\n"
    "Height=22\r\n"
    "[cbOcena]\r\nTypPola=TDBMWYBOR\r\nKluczPojecia=12\r\nLeft=90\r\nTop=70\r\nWidth=120\r\n"
    "Height=22\r\n"
    "[mmUwagi]\r\nTypPola=TDBMNOTES\r\nKluczPojecia=13\r\nLeft=90\r\nTop=100\r\n"
    "Width=200\r\nHeight=60\r\n"
    "[chPalacz]\r\nTypPola=TDBMWSKAZNIK\r\nKluczPojecia=14\r\nCaption=Palacz\r\n"
    "Alignment=0\r\nLeft=90\r\nTop=170\r\nWidth=100\r\nHeight=20\r\n"
    "[edTetno]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=17\r\nLeft=90\r\nTop=200\r\nWidth=60\r\n"
    "Height=22\r\n";
const char* const kSkala =
    "[rgOczy]\r\nTypPola=TDBMPRZELACZNIK\r\nKluczPojecia=15\r\nCaption=Otwieranie oczu\r\n"
    "Columns=2\r\nLeft=8\r\nTop=8\r\nWidth=200\r\nHeight=120\r\n"
    "[edSuma]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=16\r\nLeft=8\r\nTop=140\r\nWidth=60\r\n"
    "Height=22\r\n"
    "[edWagaSkala]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=10\r\nLeft=80\r\nTop=140\r\n"
    "Width=60\r\nHeight=22\r\n";
// Only a kind the editor does not make.
const char* const kPusta = "[btnCos]\r\nTypPola=TPRZYCISK\r\nKluczPojecia=17\r\nLeft=8\r\nTop=8\r\n";
const char* const kZla = "[edObcy]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=10\r\nLeft=8\r\nTop=8\r\n";

struct Pojecie {
    int klucz;
    const char* ident;
    const char* nazwa;
    const char* typ;
    const char* format;
    const char* domyslne;
    const char* zakres;
    const char* sumowacDo;
    const char* punkty;
};

const Pojecie kPojecia[] = {
    {10, "WAGA", "Waga", "N", "0.0", "", "", "", ""},
    {11, "DATA_BAD", "Data badania", "D", "yyyy-mm-dd", "", "", "", ""},
    {12, "OCENA", "Ocena ogólna", "W", "", "", "1=Dobra\r\n2=Zła\r\n", "", ""},
    {13, "UWAGI", "Uwagi", "U", "", "", "", "", ""},
    {14, "PALACZ", "Palacz", "B", "", "", "", "", ""},
    {15, "OCZY", "Otwieranie oczu", "W", "", "", "1=Brak\r\n2=Na ból\r\n3=Na głos\r\n4=Spontaniczne\r\n",
     "SUMA", "1=1\r\n2=2\r\n3=3\r\n4=4\r\n"},
    {16, "SUMA", "Suma punktów", "I", "", "", "", "", ""},
    {17, "TETNO", "Tętno", "I", "", "70", "", "", ""},
    {18, "ODLEGLA", "Odległa", "I", "", "", "", "BRAK_TAKIEJ_SUMY", "1=5\r\n"},
    {20, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD1", "Pierwsze", "C", "", "", "", "", ""},
    {21, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD2", "Drugie", "C", "", "", "", "", ""},
};

// Forms 1 and 2 make set 1 and share the concept WAGA; form 3 alone is set 2; form 4 refers to a
// concept it does not have (set 4); form 5 holds two concepts whose field names agree (set 5).
class MemoEditTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        for (const char* table : {"Pola", "Zestawy", "Formatki", "Pojecia", "ProceduryZakladu", "Procedury"})
            Db().Exec(QStringLiteral("DELETE FROM ") + table);
        AddForm(1, "BADANIE", "Badanie ogólne", kBadanie, {10, 11, 12, 13, 14, 17});
        AddForm(2, "SKALA", "Skala Glasgow", kSkala, {15, 16, 10, 18});
        AddForm(3, "PUSTA", "Pusta", kPusta, {17});
        AddForm(4, "ZLA", "Zła strona", kZla, {11});
        AddForm(5, "DLUGIE", "Długie", "", {20, 21});
        for (const Pojecie& p : kPojecia)
            Db().Exec("INSERT INTO Pojecia (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, FORMAT, DOMYSLNE, JM, ZAKRES, "
                      "SUMOWAC_DO, PUNKTY) VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10)",
                      {p.klucz, QString::fromUtf8(p.ident), QString::fromUtf8(p.nazwa),
                       QString::fromUtf8(p.typ), QString::fromUtf8(p.format), QString::fromUtf8(p.domyslne),
                       p.klucz == 10 ? QStringLiteral("kg") : QString(), QString::fromUtf8(p.zakres),
                       QString::fromUtf8(p.sumowacDo), QString::fromUtf8(p.punkty)});
        for (const auto& [zestaw, formatka] : std::initializer_list<std::pair<int, int>>{
                 {1, 1}, {1, 2}, {2, 3}, {3, 1}, {4, 1}, {4, 4}, {5, 5}})
            Db().Exec("INSERT INTO Zestawy (ZESTAW, FORMATKA) VALUES (:p1, :p2)", {zestaw, formatka});
        program->Params.WriteAsString("JednostkiMiary", "kg", "kilogramy");

        master.setObjectName("BADANIA");
        master.AddField("KLUCZ", KvnFieldType::Integer);
        master.AddField("ZESTAW", KvnFieldType::String, 40);
        master.AddField("DANE", KvnFieldType::Memo);
        master.CreateDataSet();
        masterSource.SetDataSet(&master);
        memo.SetDataSource(&masterSource);
        memo.SetDataField("DANE");

        editor.SetPageControl(&tabs);
        editor.SetKvnMemoRecordDataSet(&memo);
        editor.SetMemoDataSource(&memoSource);
        editor.OnOdczytZestawu = [this](QObject* sender) {
            EXPECT_EQ(sender, &editor);
            ++loads;
            WczytajZestawStron(editor, zaklad);
        };
    }

    void AddForm(int klucz, const char* ident, const char* nazwa, const char* opis,
                 std::initializer_list<int> pojecia) {
        Db().Exec("INSERT INTO Formatki (KLUCZ, IDENT, NAZWA, OPIS) VALUES (:p1, :p2, :p3, :p4)",
                  {klucz, QString::fromUtf8(ident), QString::fromUtf8(nazwa), QString::fromUtf8(opis)});
        for (int pojecie : pojecia)
            Db().Exec("INSERT INTO Pola (FORMATKA, POJECIE) VALUES (:p1, :p2)", {klucz, pojecie});
    }

    void AddRecord(int klucz, const QString& zestaw, const QString& dane = {}) {
        master.Append();
        master.FieldByName("KLUCZ").SetAsInteger(klucz);
        master.FieldByName("ZESTAW").SetAsString(zestaw);
        master.FieldByName("DANE").SetAsString(dane);
        master.Post();
    }

    // Links the editor to the set-list field once the records are there.
    void Link() {
        master.MergeChangeLog();
        master.First();
        editor.SetDataSource(&masterSource);
        editor.SetDataField("ZESTAW");
    }

    template <typename Control> Control* Find(const char* name) {
        return tabs.findChild<Control*>(QString::fromLatin1(name));
    }

    QString Stored(const char* ident) {
        return TKvnParamList(master.FieldByName("DANE").AsString()).ReadAsString("MEMDANE", ident);
    }

    KvnField& Field(const char* ident) {
        TOpisPojecia* pojecie = editor.ZestawStron().WyszukajOpisPojecia(ident, true);
        EXPECT_NE(pojecie, nullptr) << ident;
        return memo.FieldByName(pojecie ? pojecie->pole : QString());
    }

    TKvnClientDataSet master;
    KvnDataSource masterSource;
    TKvnMemoRecordDataSet memo;
    KvnDataSource memoSource;
    QTabWidget tabs;
    TKvnMemoEditObject editor;
    int loads = 0;
    int zaklad = 0;
};

} // namespace

TEST_F(MemoEditTest, TheFormsOfTheSetListBecomeTabsWithBoundControls) {
    AddRecord(1, "1;", "[MEMDANE]\r\nWAGA=72,5\r\nOCENA=2\r\n");
    Link();
    EXPECT_EQ(editor.Zestaw(), "1;");
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(0), "Badanie ogólne");
    EXPECT_EQ(tabs.tabText(1), "Skala Glasgow");
    EXPECT_TRUE(tabs.isTabVisible(0));
    EXPECT_TRUE(tabs.isTabVisible(1));

    // One typed field per concept, named by identifier and name, the unit described.
    TZestawStron& zestaw = editor.ZestawStron();
    EXPECT_EQ(zestaw.PolaZestawu.size(), 9u);
    EXPECT_EQ(memo.FieldCount(), 9);
    const TOpisPojecia* waga = zestaw.WyszukajOpisPojecia("waga", true);
    ASSERT_NE(waga, nullptr);
    EXPECT_EQ(waga->pole, "WAGA_Waga");
    EXPECT_EQ(waga->OpisJM, "kilogramy");
    EXPECT_EQ(memo.KvnRecordFields().FieldByName("WAGA_Waga").OpisJM, "kilogramy");
    EXPECT_EQ(memo.FieldByName("WAGA_Waga").DataType(), KvnFieldType::Float);
    EXPECT_EQ(Field("DATA_BAD").DataType(), KvnFieldType::DateTime);
    EXPECT_EQ(Field("OCENA").DataType(), KvnFieldType::String);
    EXPECT_EQ(Field("OCENA").Size(), 30);
    EXPECT_EQ(Field("UWAGI").DataType(), KvnFieldType::Memo);
    EXPECT_EQ(Field("PALACZ").DataType(), KvnFieldType::Boolean);
    EXPECT_EQ(Field("SUMA").DataType(), KvnFieldType::Integer);
    EXPECT_EQ(zestaw.SlownikPola(Field("OCENA").FieldName(), "2"), "Zła");
    EXPECT_EQ(zestaw.SlownikPola("BRAK", "2"), "");

    // The concept shared by two forms is one object: two controls on one field.
    ASSERT_EQ(zestaw.strony.size(), 2u);
    EXPECT_EQ(zestaw.strony[0]->Pojecie(10), waga);
    EXPECT_EQ(zestaw.strony[1]->Pojecie(10), waga);
    auto* edWaga = Find<TKvnDBEdit>("edWaga");
    auto* edWagaSkala = Find<TKvnDBEdit>("edWagaSkala");
    ASSERT_TRUE(edWaga && edWagaSkala);
    EXPECT_EQ(edWaga->DataSource(), &memoSource);
    EXPECT_EQ(edWaga->DataField(), "WAGA_Waga");
    EXPECT_EQ(edWagaSkala->DataField(), "WAGA_Waga");
    EXPECT_EQ(edWaga->geometry(), QRect(90, 8, 80, 22));
    EXPECT_DOUBLE_EQ(memo.FieldByName("WAGA_Waga").AsFloat(), 72.5);
    memo.Edit();
    memo.FieldByName("WAGA_Waga").SetAsFloat(80.25);
    EXPECT_EQ(edWaga->text(), edWagaSkala->text());
    EXPECT_EQ(edWaga->text(), KvnFormat::FormatFloat("0.0", 80.25));
    EXPECT_EQ(Stored("WAGA"), KvnFormat::FloatToText(80.25));

    // Each kind of control, configured from the description.
    auto* etykieta = Find<TKvnLabel>("lblWaga");
    ASSERT_NE(etykieta, nullptr);
    EXPECT_EQ(etykieta->text(), "Waga ciała");
    EXPECT_NE(Find<TKvnDBDate>("dtData"), nullptr);
    auto* ocena = Find<TKvnDBComboBox>("cbOcena");
    ASSERT_NE(ocena, nullptr);
    EXPECT_EQ(ocena->Value(), "2");
    EXPECT_EQ(ocena->LocalDictionary().Count(), 2);
    auto* uwagi = Find<TKvnDBMemo>("mmUwagi");
    ASSERT_NE(uwagi, nullptr);
    EXPECT_EQ(uwagi->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto* palacz = Find<TKvnDBCheckBox>("chPalacz");
    ASSERT_NE(palacz, nullptr);
    EXPECT_EQ(palacz->text(), "Palacz");
    EXPECT_EQ(palacz->layoutDirection(), Qt::RightToLeft);
    auto* oczy = Find<TKvnDBRadioGroup>("rgOczy");
    ASSERT_NE(oczy, nullptr);
    EXPECT_EQ(oczy->title(), "Otwieranie oczu");
    EXPECT_EQ(oczy->ButtonCount(), 4);
    EXPECT_EQ(oczy->Columns(), 2);
    auto* siatka = qobject_cast<QGridLayout*>(oczy->layout());
    ASSERT_NE(siatka, nullptr);
    int wiersz = -1, kolumna = -1, wiersze = 0, kolumny = 0;
    siatka->getItemPosition(siatka->indexOf(oczy->Button(2)), &wiersz, &kolumna, &wiersze, &kolumny);
    EXPECT_EQ(wiersz, 0);
    EXPECT_EQ(kolumna, 1);
    EXPECT_EQ(Find<QWidget>("btnCos"), nullptr);

    // A sum is read-only and stays so whatever the editor's lock says.
    auto* suma = Find<TKvnDBEdit>("edSuma");
    ASSERT_NE(suma, nullptr);
    EXPECT_TRUE(suma->ReadOnly());
    EXPECT_FALSE(suma->Lockable());
    editor.SetReadOnly(true);
    EXPECT_TRUE(edWaga->ReadOnly());
    EXPECT_TRUE(ocena->ReadOnly());
    editor.SetReadOnly(false);
    EXPECT_FALSE(edWaga->ReadOnly());
    EXPECT_TRUE(suma->ReadOnly());
}

TEST_F(MemoEditTest, AnotherListRebuildsTheSameListKeepsAndAnEmptyOneLeavesThePlaceholder) {
    AddRecord(1, "1;");
    AddRecord(2, "1;");
    AddRecord(3, "2");
    AddRecord(4, "");
    Link();
    ASSERT_EQ(tabs.count(), 2);
    const QPointer<QWidget> pierwsza = tabs.widget(0);

    master.Next();
    EXPECT_EQ(loads, 1) << "the same list keeps the pages";
    EXPECT_EQ(tabs.widget(0), pierwsza.data());

    // A page whose description makes no control has no visible tab.
    master.Next();
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(pierwsza.isNull());
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.tabText(0), "Pusta");
    EXPECT_FALSE(tabs.isTabVisible(0));
    EXPECT_EQ(memo.FieldCount(), 1);

    // An empty list makes the placeholder and loads nothing, each time it is set.
    master.Next();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_TRUE(editor.ZestawStron().strony.empty());
    EXPECT_EQ(memo.KvnMemoStructure(), QStringList{"PustePole;C;1;MEMDANE;PustePole"});
    ASSERT_EQ(memo.FieldCount(), 1);
    memo.FieldByName("PustePole").SetDisplayLabel("zmieniona");
    editor.SetZestaw("");
    ASSERT_EQ(memo.FieldCount(), 1);
    EXPECT_EQ(memo.FieldByName("PustePole").DisplayLabel(), "PustePole") << "rebuilt";
    EXPECT_EQ(loads, 2);

    // Closing the set-list dataset empties the editor too.
    master.First();
    EXPECT_EQ(tabs.count(), 2);
    master.Close();
    EXPECT_EQ(editor.Zestaw(), "");
    EXPECT_EQ(tabs.count(), 0);
}

TEST_F(MemoEditTest, AScoredValueChangesTheSumByTheDifferenceOfItsPoints) {
    // The sum already holds points of values entered before; they are not recounted.
    AddRecord(1, "1", "[MEMDANE]\r\nSUMA=10\r\n");
    Link();
    KvnField& oczy = Field("OCZY");
    KvnField& suma = Field("SUMA");
    EXPECT_EQ(suma.AsInteger(), 10);
    const TOpisPojecia* opis = editor.ZestawStron().WyszukajOpisPojecia("OCZY", true);
    ASSERT_NE(opis->SumaDoPojecia, nullptr);
    EXPECT_TRUE(opis->SumaDoPojecia->WynikSumowania);
    EXPECT_EQ(editor.ZestawStron().WyszukajOpisPojecia("ODLEGLA", true)->SumaDoPojecia, nullptr);

    memo.Edit();
    oczy.SetAsString("2");
    EXPECT_EQ(suma.AsInteger(), 12);
    oczy.SetAsString("4");
    EXPECT_EQ(suma.AsInteger(), 14);
    // An unlisted value counts 0: the old points go.
    oczy.SetAsString("9");
    EXPECT_EQ(suma.AsInteger(), 10);
    EXPECT_EQ(Stored("SUMA"), "10");
    // A concept whose sum is not in the set changes nothing.
    Field("ODLEGLA").SetAsInteger(1);
    EXPECT_EQ(suma.AsInteger(), 10);
    memo.Post();
    master.Post();
    EXPECT_EQ(Stored("OCZY"), "9");
}

TEST_F(MemoEditTest, ValuesShowWithTheirFormatsRangeTextsAndDefaultsThatAreNotStored) {
    AddRecord(1, "1", "[MEMDANE]\r\nOCENA=5\r\nPALACZ=T\r\n");
    Link();
    // A null value with a default shows the default without storing it.
    EXPECT_TRUE(Field("TETNO").IsNull());
    EXPECT_EQ(Field("TETNO").DisplayText(), "70");
    EXPECT_EQ(Find<TKvnDBEdit>("edTetno")->text(), "70");
    EXPECT_EQ(Stored("TETNO"), "");
    // A value that is not in the range shows as an empty text.
    EXPECT_EQ(Field("OCENA").AsString(), "5");
    EXPECT_EQ(Field("OCENA").DisplayText(), "");
    EXPECT_EQ(Field("PALACZ").DisplayText(), "Tak");
    EXPECT_EQ(Field("DATA_BAD").DisplayText(), "");

    memo.Edit();
    Field("OCENA").SetAsString("1");
    Field("PALACZ").SetAsBoolean(false);
    Field("DATA_BAD").SetAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    Field("WAGA").SetAsFloat(72.25);
    EXPECT_EQ(Field("OCENA").DisplayText(), "Dobra");
    EXPECT_EQ(Field("OCENA").Text(), "1") << "editing shows the plain value";
    EXPECT_EQ(Field("PALACZ").DisplayText(), "Nie");
    // The concept's own date picture shows the date as the user's one date format does.
    EXPECT_EQ(Field("DATA_BAD").DisplayText(), "05.03.2024");
    EXPECT_EQ(Field("WAGA").DisplayText(), KvnFormat::FormatFloat("0.0", 72.25));
}

TEST_F(MemoEditTest, EmptyValuesOfTheActivePageTakeDefaultsOrAnotherRecordsValues) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plik = dir.filePath("uwagi.txt");
    SaveTextToFile("Domyslne=2\r\n[Pierwsza]\r\nBez uwag\r\n[Druga]\r\nStan dobry\r\nbez zmian\r\n", plik);
    program->IniFile.WriteAsString("PROGRAM", "BADANIA.DANE.MEMDANE.UWAGI", plik);

    AddRecord(1, "1", "[MEMDANE]\r\nWAGA=70\r\n");
    AddRecord(2, "1", "[MEMDANE]\r\nWAGA=70\r\n");
    Link();
    tabs.setCurrentIndex(0);
    editor.Inicjowanie();
    EXPECT_EQ(master.State(), KvnDataSetState::Edit);
    EXPECT_EQ(Stored("TETNO"), "70");
    EXPECT_EQ(Field("UWAGI").AsString(), "Stan dobry\r\nbez zmian\r\n");
    EXPECT_TRUE(Field("OCENA").IsNull()) << "no default, not a memo";
    EXPECT_EQ(Stored("WAGA"), "70");
    memo.Post();
    master.Post();

    // The values of another record fill only the empty fields; defaults are not used then.
    master.Next();
    editor.Inicjowanie("[MEMDANE]\r\nWAGA=99\r\nOCENA=2\r\n");
    EXPECT_EQ(Stored("WAGA"), "70");
    EXPECT_EQ(Stored("OCENA"), "2");
    EXPECT_TRUE(Field("TETNO").IsNull());
    master.Cancel();

    // A number of the default past the file's sections leaves the memo empty.
    SaveTextToFile("Domyslne=3\r\n[Pierwsza]\r\nBez uwag\r\n", plik);
    editor.Inicjowanie();
    EXPECT_EQ(Field("UWAGI").AsString(), "");
    EXPECT_EQ(Field("TETNO").AsInteger(), 70);
}

TEST_F(MemoEditTest, AControlWithoutItsConceptStopsTheBuildingButTheDatasetStaysLinked) {
    AddRecord(1, "4", "[MEMDANE]\r\nDATA_BAD=45356\r\n");
    master.MergeChangeLog();
    master.First();
    editor.SetDataField("ZESTAW");
    try {
        editor.SetDataSource(&masterSource);
        FAIL() << "no error";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak odwołania do pola danych w kontrolce edObcy na stronie Zła strona");
    }
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_NE(Find<TKvnDBEdit>("edWaga"), nullptr);
    EXPECT_EQ(memo.DataSource(), &masterSource);
    EXPECT_TRUE(memo.Active());
    EXPECT_EQ(Field("DATA_BAD").AsDateTime().date(), QDate(2024, 3, 5));
}

TEST_F(MemoEditTest, ConceptsWhoseFieldNamesAgreeShareOneField) {
    AddRecord(1, "5");
    Link();
    TZestawStron& zestaw = editor.ZestawStron();
    const TOpisPojecia* pierwsze = zestaw.WyszukajOpisPojecia("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD1", true);
    const TOpisPojecia* drugie = zestaw.WyszukajOpisPojecia("ABCDEFGHIJKLMNOPQRSTUVWXYZABCD2", true);
    ASSERT_TRUE(pierwsze && drugie);
    EXPECT_EQ(pierwsze->pole, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
    EXPECT_EQ(drugie->pole, pierwsze->pole);
    EXPECT_EQ(memo.FieldCount(), 1);
    EXPECT_EQ(zestaw.WyszukajOpisPojecia(pierwsze->pole, false), pierwsze);
    // A page whose description is empty has no visible tab.
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_FALSE(tabs.isTabVisible(0));
}

TEST_F(MemoEditTest, AUnitKeyLoadsTheFormsOfTheUnitsProcedures) {
    Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, ZESTAW) VALUES (1, 'Badanie', 2)");
    Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, ZESTAW) VALUES (2, 'Skala', 1)");
    Db().Exec("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (7, 1)");
    Db().Exec("INSERT INTO ProceduryZakladu (ZAKLAD, PROCEDURA) VALUES (8, 2)");
    zaklad = 7;
    AddRecord(1, "dowolny");
    Link();
    ASSERT_EQ(editor.ZestawStron().strony.size(), 1u);
    EXPECT_EQ(editor.ZestawStron().strony[0]->nazwa, "Pusta");
    EXPECT_EQ(editor.ZestawStron().PolaZestawu.size(), 1u);
}

TEST_F(MemoEditTest, ASetListWithoutNumbersLoadsNothingAndTheActionAndMenuReachTheBoxes) {
    auto menu = std::make_unique<QMenu>();
    editor.SetPopupMenu(menu.get());
    // An action that owns the read-only state decides it whenever a list comes.
    TKvnActionList list(nullptr, false);
    auto action = std::make_unique<TKvnCustomAction>(&list);
    action->AlterReadOnly = true;
    action->SetActionStates("[FORM]\r\nEdycja\r\n");
    list.SetFormState("Edycja", false);
    editor.SetKvAction(action.get());
    AddRecord(1, "x;");
    AddRecord(2, "x;1");
    Link();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(tabs.count(), 0) << "an element that is no number is not used";
    EXPECT_EQ(memo.KvnMemoStructure(), QStringList{"PustePole;C;1;MEMDANE;PustePole"});

    master.Next();
    ASSERT_EQ(tabs.count(), 2);
    auto* box = tabs.widget(0)->findChild<TKvnScrollBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->PopupMenu(), menu.get());
    EXPECT_EQ(box->KvnAction(), action.get());
    EXPECT_TRUE(editor.ReadOnly());
    EXPECT_TRUE(box->ReadOnly());
    EXPECT_TRUE(Find<TKvnDBEdit>("edWaga")->ReadOnly());

    menu.reset();
    EXPECT_EQ(editor.PopupMenu(), nullptr);
    EXPECT_EQ(box->PopupMenu(), nullptr);
    action.reset();
    EXPECT_EQ(editor.KvAction(), nullptr);
    EXPECT_EQ(box->KvnAction(), nullptr);
}

TEST(ZestawStron, PagesAndConceptsAreTakenOnceAndMadeWhenMissing) {
    TZestawStron zestaw;
    EXPECT_FALSE(zestaw.PobierzPole(1, "A", "a")) << "no current page";
    EXPECT_TRUE(zestaw.PobierzStrone(1, "F1", "Pierwsza"));
    EXPECT_FALSE(zestaw.PobierzStrone(1, "F1", "Pierwsza"));
    EXPECT_TRUE(zestaw.PobierzPole(10, "A", "a"));
    EXPECT_FALSE(zestaw.PobierzPole(10, "A", "a"));
    EXPECT_TRUE(zestaw.PobierzPole(11, "B", "b"));
    EXPECT_TRUE(zestaw.PobierzPole(10, "a", "a")) << "found on the page by identifier";
    TOpisPojecia* a = zestaw.BiezacaStrona->BiezacePole;

    EXPECT_TRUE(zestaw.PobierzStrone(2, "F2", "Druga"));
    EXPECT_TRUE(zestaw.PobierzPole(10, "A", "a"));
    EXPECT_EQ(zestaw.BiezacaStrona->BiezacePole, a) << "the set's concept is shared";
    EXPECT_TRUE(zestaw.PobierzStrone(1, "f1", "Pierwsza"));
    EXPECT_EQ(zestaw.strony.size(), 2u);
    EXPECT_EQ(zestaw.PolaZestawu.size(), 2u);
    EXPECT_EQ(zestaw.strony[1]->polaStrony.size(), 1u);
    a->pole = "A_a";
    EXPECT_EQ(zestaw.WyszukajOpisPojecia("a_A", false), a);
    EXPECT_EQ(zestaw.WyszukajOpisPojecia("A_a", true), nullptr);

    zestaw.UsunStrony(false);
    EXPECT_TRUE(zestaw.strony.empty());
    EXPECT_TRUE(zestaw.PolaZestawu.empty());
    EXPECT_EQ(zestaw.BiezacaStrona, nullptr);
}
