#include "platform/core/KvnError.h"
#include "signing/rXML.h"

#include <QPlainTextEdit>
#include <QTableWidget>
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
    ASSERT_EQ(widok.MainView->topLevelItemCount(), 1);
    QTreeWidgetItem* dok = widok.MainView->topLevelItem(0);
    EXPECT_EQ(dok->text(0), QStringLiteral("dok (1)"));
    EXPECT_TRUE(dok->isExpanded());
    ASSERT_EQ(dok->childCount(), 2);
    EXPECT_FALSE(dok->child(1)->isExpanded());
    widok.MainView->setCurrentItem(dok->child(0));
    EXPECT_FALSE(widok.Memo->isHidden());
    EXPECT_EQ(widok.Memo->toPlainText(), QStringLiteral("tekst"));
    ASSERT_EQ(widok.Argumenty->rowCount(), 1);
    EXPECT_EQ(widok.Argumenty->item(0, 0)->text(), QStringLiteral("nazwa"));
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
