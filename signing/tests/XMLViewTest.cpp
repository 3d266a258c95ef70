#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "signing/rXML.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

QList<QPair<QString, QString>> A(std::initializer_list<std::pair<const char*, const char*>> pary) {
    QList<QPair<QString, QString>> wynik;
    for (const auto& p : pary)
        wynik << qMakePair(QString::fromUtf8(p.first), QString::fromUtf8(p.second));
    return wynik;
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
    ASSERT_EQ(widok.MainView->topLevelItemCount(), 3);
    EXPECT_EQ(widok.MainView->topLevelItem(0)->text(0), QStringLiteral("xml"));
    EXPECT_EQ(widok.MainView->topLevelItem(1)->text(0), QStringLiteral("xsl-stylesheet"));
    QTreeWidgetItem* dok = widok.MainView->topLevelItem(2);
    EXPECT_EQ(dok->text(0), QStringLiteral("dok (1)"));
    EXPECT_FALSE(dok->isExpanded());
    ASSERT_EQ(dok->childCount(), 2);
    EXPECT_FALSE(dok->child(1)->isExpanded());
    widok.MainView->setCurrentItem(dok->child(0));
    EXPECT_FALSE(widok.Memo->isHidden());
    EXPECT_EQ(widok.Memo->toPlainText(), QStringLiteral("tekst"));
    ASSERT_EQ(widok.Argumenty->RecordCount(), 1);
    EXPECT_EQ(widok.Argumenty->FieldByName(QStringLiteral("Nazwa")).AsString(), QStringLiteral("nazwa"));
    widok.MainView->setCurrentItem(dok->child(1));
    EXPECT_TRUE(widok.Memo->isHidden());
    widok.PlusClick();
    EXPECT_TRUE(dok->child(1)->isExpanded());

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
        for (int i = 0; i < widok.MainView->topLevelItemCount(); ++i) {
            gorne << widok.MainView->topLevelItem(i)->text(0);
            if (widok.MainView->topLevelItem(i)->isExpanded())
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
    QTreeWidgetItem* deklaracja = widok.MainView->topLevelItem(0);
    widok.MainView->setCurrentItem(deklaracja);
    ASSERT_EQ(widok.Argumenty->RecordCount(), 2);
    widok.Argumenty->Last();
    EXPECT_EQ(widok.Argumenty->FieldByName(QStringLiteral("Wartosc")).AsString(),
              QStringLiteral("windows-1250"));
    EXPECT_TRUE(widok.Memo->isHidden());

    QTreeWidgetItem* a = widok.MainView->topLevelItem(1);
    QStringList dzieci;
    for (int i = 0; i < a->childCount(); ++i)
        dzieci << a->child(i)->text(0);
    EXPECT_EQ(dzieci, (QStringList{QStringLiteral("#text"), QStringLiteral("b"), QStringLiteral("#text"),
                                   QStringLiteral("#comment"), QStringLiteral("v")}));
    const struct {
        int dziecko;
        const char* wartosc;
    } wartosci[] = {{0, "przed"}, {2, "po"}, {3, "uwaga"}, {4, "x<y"}};
    for (const auto& w : wartosci) {
        widok.MainView->setCurrentItem(a->child(w.dziecko));
        EXPECT_FALSE(widok.Memo->isHidden()) << w.wartosc;
        EXPECT_EQ(widok.Memo->toPlainText(), QString::fromLatin1(w.wartosc));
        EXPECT_EQ(a->child(w.dziecko)->childCount(), 0);
    }
    widok.MainView->setCurrentItem(a->child(1));
    EXPECT_TRUE(widok.Memo->isHidden()) << "an empty element is no value";
}

TEST(XMLView, TheCurrentAttributePageWalksTheAttributes) {
    TrmkXML widok;
    widok.SetXML(QByteArrayLiteral("<d><p id=\"3\" nazwa=\"Morfologia\" numer=\"12\"/></d>"));
    widok.MainView->setCurrentItem(widok.MainView->topLevelItem(0)->child(0));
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
