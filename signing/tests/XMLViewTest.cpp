#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "signing/dXML.h"
#include "signing/rXML.h"
#include "testsupport/WidokTestowy.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/forms/KvnModal.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

QList<QPair<QString, QString>> A(std::initializer_list<std::pair<const char*, const char*>> pary) {
    QList<QPair<QString, QString>> wynik;
    for (const auto& p : pary)
        wynik << qMakePair(QString::fromUtf8(p.first), QString::fromUtf8(p.second));
    return wynik;
}

// The tree's rows as the view reads them.
QModelIndex Gorny(const TrmkXML& widok, int i) {
    return widok.MainView->model()->index(i, 0);
}
QModelIndex Dziecko(const QModelIndex& rodzic, int i) {
    return rodzic.model()->index(i, 0, rodzic);
}
int Gornych(const TrmkXML& widok) {
    return widok.MainView->model()->rowCount();
}
int Dzieci(const QModelIndex& rodzic) {
    return rodzic.model()->rowCount(rodzic);
}
QString Tekst(const QModelIndex& wiersz) {
    return wiersz.data().toString();
}

} // namespace

TEST(XMLView, LabelsJoinTheIdentifyingAttributes) {
    const struct {
        QList<QPair<QString, QString>> atrybuty;
        const char* etykieta;
    } przypadki[] = {
        {A({{"numer", "12"}, {"nazwa", "Morfologia"}, {"id", "3"}}), "pozycja (3 : Morfologia 12)"},
        {A({{"nazwa", "Morfologia"}}), "pozycja (Morfologia)"},
        {A({{"kod", "x"}}), "pozycja"},
        {A({{"nazwisko", "Kowalski"}, {"imie", "Jan"}}), "pozycja (Jan Kowalski)"},
        {A({{"Typ", "B"}, {"Data", "2026-01-02"}}), "pozycja (B : 2026-01-02)"},
        {A({{"NUMER", "7"}}), "pozycja (7)"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TrmkXML::Etykieta(QStringLiteral("pozycja"), p.atrybuty), QString::fromUtf8(p.etykieta));
}

TEST(XMLView, TreeValuesAndSignature) {
    TrmkXML widok;
    widok.SetXML(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<?xsl-stylesheet x?>"
                                   "<dok id=\"1\"><a nazwa=\"N\">tekst</a><b><c/></b></dok>"));
    EXPECT_TRUE(widok.UTF());
    EXPECT_FALSE(widok.PodpisElektroniczny());
    // The declaration and the instruction stand before the root, as leaves; neither of the first
    // two nodes has children, so nothing is expanded.
    ASSERT_EQ(Gornych(widok), 3);
    EXPECT_EQ(Tekst(Gorny(widok, 0)), QStringLiteral("xml"));
    EXPECT_EQ(Tekst(Gorny(widok, 1)), QStringLiteral("xsl-stylesheet"));
    const QModelIndex dok = Gorny(widok, 2);
    EXPECT_EQ(Tekst(dok), QStringLiteral("dok (1)"));
    EXPECT_FALSE(widok.MainView->isExpanded(dok));
    ASSERT_EQ(Dzieci(dok), 2);
    EXPECT_FALSE(widok.MainView->isExpanded(Dziecko(dok, 1)));
    widok.MainView->setCurrentIndex(Dziecko(dok, 0));
    EXPECT_FALSE(widok.Memo->isHidden());
    EXPECT_EQ(widok.Memo->toPlainText(), QStringLiteral("tekst"));
    ASSERT_EQ(widok.Argumenty->RecordCount(), 1);
    EXPECT_EQ(widok.Argumenty->FieldByName(QStringLiteral("Nazwa")).AsString(), QStringLiteral("nazwa"));
    widok.MainView->setCurrentIndex(Dziecko(dok, 1));
    EXPECT_TRUE(widok.Memo->isHidden());
    widok.PlusClick();
    EXPECT_TRUE(widok.MainView->isExpanded(Dziecko(dok, 1)));

    widok.SetXML(
        QByteArrayLiteral("<d xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><x><ds:Signature/></x></d>"));
    EXPECT_TRUE(widok.PodpisElektroniczny());
    EXPECT_FALSE(widok.UTF());
    widok.SetXML(QByteArrayLiteral("<d><AuthSignature/></d>"));
    EXPECT_TRUE(widok.PodpisElektroniczny());

    EXPECT_THROW(widok.SetXML(QByteArrayLiteral("<d><e></d>")), EKvnError);
    EXPECT_FALSE(widok.IsData());
    widok.SetXML({});
    EXPECT_THROW(widok.ZapiszDoPliku(QStringLiteral("/nonexistent")), EKvnError);
}

TEST(XMLView, TheFirstOfTheTwoTopNodesWithChildrenIsExpanded) {
    const struct {
        const char* xml;
        const char* gorne;
        int rozwiniety;
    } przypadki[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><d><e/></d>", "xml|d", 1},
        {"<?pi x?><d><e/></d>", "pi|d", 1},
        {"<!--c--><d><e/></d>", "#comment|d", 1},
        {"<d><e/></d>", "d", 0},
        {"<d/>", "d", -1},
        {"<?xml version=\"1.0\"?><?pi x?><d><e/></d>", "xml|pi|d", -1},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><d><e/></d>", "xml|d", 1},
    };
    for (const auto& p : przypadki) {
        TrmkXML widok;
        widok.SetXML(QByteArray(p.xml));
        QStringList gorne;
        int rozwiniety = -1;
        for (int i = 0; i < Gornych(widok); ++i) {
            gorne << Tekst(Gorny(widok, i));
            if (widok.MainView->isExpanded(Gorny(widok, i)))
                rozwiniety = i;
        }
        EXPECT_EQ(gorne.join(u'|'), QString::fromLatin1(p.gorne)) << p.xml;
        EXPECT_EQ(rozwiniety, p.rozwiniety) << p.xml;
        EXPECT_EQ(widok.UTF(), QByteArray(p.xml).toLower().contains("utf-8")) << p.xml;
    }
}

// Every node of the document is in the tree: texts between elements, comments and character
// data too, each a leaf whose value the memo shows; the declaration's values are its attributes.
TEST(XMLView, MixedContentCommentsAndTheDeclaration) {
    TrmkXML widok;
    widok.SetXML(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                                   "<a>przed<b/>po<!--uwaga--><v><![CDATA[x<y]]></v></a>"));
    EXPECT_FALSE(widok.UTF());
    widok.MainView->setCurrentIndex(Gorny(widok, 0));
    ASSERT_EQ(widok.Argumenty->RecordCount(), 2);
    widok.Argumenty->Last();
    EXPECT_EQ(widok.Argumenty->FieldByName(QStringLiteral("Wartosc")).AsString(),
              QStringLiteral("windows-1250"));
    EXPECT_TRUE(widok.Memo->isHidden());

    const QModelIndex a = Gorny(widok, 1);
    QStringList dzieci;
    for (int i = 0; i < Dzieci(a); ++i)
        dzieci << Tekst(Dziecko(a, i));
    EXPECT_EQ(dzieci, (QStringList{QStringLiteral("#text"), QStringLiteral("b"), QStringLiteral("#text"),
                                   QStringLiteral("#comment"), QStringLiteral("v")}));
    const struct {
        int dziecko;
        const char* wartosc;
    } wartosci[] = {{0, "przed"}, {2, "po"}, {3, "uwaga"}, {4, "x<y"}};
    for (const auto& w : wartosci) {
        widok.MainView->setCurrentIndex(Dziecko(a, w.dziecko));
        EXPECT_FALSE(widok.Memo->isHidden()) << w.wartosc;
        EXPECT_EQ(widok.Memo->toPlainText(), QString::fromLatin1(w.wartosc));
        EXPECT_EQ(Dzieci(Dziecko(a, w.dziecko)), 0);
    }
    widok.MainView->setCurrentIndex(Dziecko(a, 1));
    EXPECT_TRUE(widok.Memo->isHidden()) << "an empty element is no value";
}

TEST(XMLView, TheCurrentAttributePageWalksTheAttributes) {
    TrmkXML widok;
    widok.SetXML(QByteArrayLiteral("<d><p id=\"3\" nazwa=\"Morfologia\" numer=\"12\"/></d>"));
    widok.MainView->setCurrentIndex(Dziecko(Gorny(widok, 0), 0));
    ASSERT_EQ(widok.Argumenty->RecordCount(), 3);
    EXPECT_EQ(widok.eNazwa->text(), QStringLiteral("id"));
    widok.Nawigator->BtnClick(TKvnDBNavigator::nbNext);
    EXPECT_EQ(widok.eNazwa->text(), QStringLiteral("nazwa"));
    EXPECT_EQ(widok.mWartosc->toPlainText(), QStringLiteral("Morfologia"));
    widok.Nawigator->BtnClick(TKvnDBNavigator::nbLast);
    EXPECT_EQ(widok.eNazwa->text(), QStringLiteral("numer"));
    widok.Nawigator->BtnClick(TKvnDBNavigator::nbFirst);
    EXPECT_EQ(widok.eNazwa->text(), QStringLiteral("id"));
    EXPECT_TRUE(widok.Nawigator->ButtonAt(TKvnDBNavigator::nbInsert)->isHidden()) << "read-only";
}

// The flag is the loaded document's alone: a file opened after a signed text starts it afresh.
TEST(XMLView, TheSignatureFlagFollowsEveryLoad) {
    QTemporaryDir katalog;
    const struct {
        const char* xml;
        bool podpis;
    } przypadki[] = {
        {"<d xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><x><ds:Signature/></x></d>", true},
        {"<d><a/><b><SIGNATURE/></b></d>", true},
        {"<d><a><b/></a><c><AuthSignature/></c></d>", true},
        {"<d><a><b/></a><SignatureValue/><!--Signature--></d>", false},
        {"<d signature=\"1\">Signature</d>", false},
    };
    for (const auto& p : przypadki) {
        TrmkXML widok;
        widok.SetXML(QByteArrayLiteral("<d><x><ds:Signature xmlns:ds=\"urn:x\"/></x></d>"));
        ASSERT_TRUE(widok.PodpisElektroniczny());
        const QString plik = katalog.filePath(QStringLiteral("dokument.xml"));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.xml);
        f.close();
        widok.SetPlikXML(plik);
        EXPECT_EQ(widok.PodpisElektroniczny(), p.podpis) << p.xml;
        EXPECT_EQ(widok.XML(), QByteArray(p.xml));
    }
}

TEST(XMLView, BadTextLeavesTheFrameEmpty) {
    TrmkXML widok;
    widok.SetXML(QByteArrayLiteral("<d><Signature/><e/></d>"));
    try {
        widok.SetXML(QByteArrayLiteral("<d><e></d>"));
        FAIL() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Niepoprawny dokument XML")))
            << e.Message().toStdString();
    }
    EXPECT_FALSE(widok.IsData());
    EXPECT_FALSE(widok.PodpisElektroniczny());
    EXPECT_TRUE(widok.XML().isEmpty());
    KvnInteractionScope pytania;
    EXPECT_THROW(widok.TekstClick(), EKvnError);
    EXPECT_THROW(widok.ZapiszJakoClick(), EKvnError);
}

TEST(XMLView, SavingOverAnExistingFileAsks) {
    const QByteArray zrodlo = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                                "<pacjent nazwisko=\"Żółkiewska\">gęś</pacjent>");
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("zapis.xml"));
    const auto czytaj = [&] {
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    TrmkXML widok;
    widok.SetXML(zrodlo);
    KvnInteractionScope pytania;
    KvnModalScope modal;
    const auto wybierz = [&](QWidget& okno) {
        auto& zapis = dynamic_cast<QFileDialog&>(okno);
        EXPECT_EQ(zapis.defaultSuffix(), QStringLiteral("xml"));
        zapis.selectFile(plik);
        return true;
    };
    modal.Next(wybierz);
    widok.ZapiszJakoClick();
    EXPECT_EQ(czytaj(), zrodlo) << "a new file is written without a question";
    EXPECT_TRUE(pytania.Script().Questions().isEmpty());

    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("stary");
    }
    for (const bool tak : {false, true}) {
        pytania.Script().AnswerNext(tak);
        modal.Next(wybierz);
        widok.ZapiszJakoClick();
        EXPECT_EQ(czytaj(), tak ? zrodlo : QByteArray("stary"));
    }
    EXPECT_EQ(pytania.Script().Questions(),
              QStringList(2, QStringLiteral("Wskazany plik istnieje\n\rCzy zapisać dane na jego miejsce ?")));
    // Cancelling the choice writes nothing.
    modal.Next([](QWidget&) { return false; });
    QFile::remove(plik);
    widok.ZapiszJakoClick();
    EXPECT_FALSE(QFile::exists(plik));
    EXPECT_TRUE(modal.AllUsed());
}

TEST(XMLView, TheTextButtonShowsTheDocument) {
    TrmkXML widok;
    KvnInteractionScope pytania;
    try {
        widok.TekstClick();
        FAIL() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak danych"));
    }
    widok.SetXML(QByteArrayLiteral("<d><pozycja nazwa=\"Morfologia\">wynik</pozycja></d>"));
    WidokTestowy::Zakres przegladarka;
    KvnModalScope modal;
    QByteArray pokazany;
    modal.Next([&](QWidget&) {
        pokazany = WidokTestowy::Ostatni->Tresc;
        return true;
    });
    widok.TekstClick();
    EXPECT_TRUE(pokazany.contains("<pozycja nazwa=\"Morfologia\">wynik</pozycja>")) << pokazany.toStdString();
}

TEST(XMLView, TheDialogShowsTheTextUnderTheCallersTitle) {
    const struct {
        const char* tytul;
        const char* podpis;
    } przypadki[] = {{"Odpowiedź z systemu e-WUŚ", "Odpowiedź z systemu e-WUŚ"}, {"", "Dane XML"}};
    for (const auto& p : przypadki) {
        KvnModalScope modal;
        modal.Next([&](QWidget& okno) {
            auto& dialog = dynamic_cast<TdlgXML&>(okno);
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(p.podpis));
            EXPECT_FALSE(dialog.btnCancel()->isVisibleTo(&dialog));
            EXPECT_TRUE(dialog.btnOK()->isVisibleTo(&dialog));
            EXPECT_EQ(dialog.rmkXML->XML(), QStringLiteral("<pozycja nazwisko=\"Żółć\"/>").toUtf8());
            EXPECT_EQ(Tekst(Gorny(*dialog.rmkXML, 0)), QStringLiteral("pozycja (Żółć)"));
            return true;
        });
        PokazXML(QStringLiteral("<pozycja nazwisko=\"Żółć\"/>"), QString::fromUtf8(p.tytul));
        EXPECT_TRUE(modal.AllUsed());
    }
}
