#include "prescriptions/eprescription/tests/EReceptaTestBed.h"

#include "framework/program/KvnInteraction.h"
#include "platform/data/KvnDataSet.h"
#include "prescriptions/window/gWystawioneRecepty.h"
#include "ui/controls/KvnDateTimePicker.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

const QString kWyszukiwanie = QStringLiteral("rozszerzoneWyszukiwanieReceptUslugobiorcy");

// One row of the search's answer and the total P1 says it found.
QString Wynik(int razem, bool zWiersem = true) {
    const QString wiersz =
        QStringLiteral("<ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
                       "<ns2:dataWystawieniaRecepty>2026-03-05T10:00:00Z</ns2:dataWystawieniaRecepty>"
                       "<ns2:kluczRecepty>KR-1</ns2:kluczRecepty><ns2:nazwaPrzepisanegoLeku>Polopiryna S"
                       "</ns2:nazwaPrzepisanegoLeku><ns2:rodzajLeku>GOTOWY</ns2:rodzajLeku>"
                       "<ns2:statusRecepty>WYSTAWIONA</ns2:statusRecepty>"
                       "</ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>");
    return QStringLiteral("<wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>%1<ns2:liczbaDokumentow>%2"
                          "</ns2:liczbaDokumentow></wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>")
        .arg(zWiersem ? wiersz : QString())
        .arg(razem);
}

} // namespace

class WystawioneReceptyTest : public EReceptaTest {
protected:
    // The dialog as "Historia" opens it: the window's module as its parameter object.
    std::unique_ptr<TdlgWystawioneRecepty> Dialog() {
        auto dialog = std::make_unique<TdlgWystawioneRecepty>();
        dialog->ParamObject = &Modul();
        dialog->Install();
        dialog->Installed = true;
        return dialog;
    }
};

TEST_F(WystawioneReceptyTest, ThePagesFollowTheTotalAndAChangedCriterionStartsAgain) {
    KvnInteractionScope rozmowa;
    const auto dialog = Dialog();
    EXPECT_FALSE(dialog->cbDataOd->isChecked());
    EXPECT_FALSE(dialog->cbDataDo->isChecked());
    EXPECT_EQ(dialog->DataDo->date().addDays(-90), dialog->DataOd->date());

    const struct { int razem, strony; } przypadki[] = {{25, 3}, {20, 2}, {1, 1}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.razem);
        dialog->ResetujStrony();
        p1->SetAnswer(kWyszukiwanie, Wynik(p.razem));
        dialog->Pobierz();
        EXPECT_EQ(dialog->lblWynik->text(),
                  QStringLiteral("Wyszukano pozycji : %1 (stron : %2)").arg(p.razem).arg(p.strony));
        EXPECT_EQ(dialog->Strona->maximum(), p.strony);
        EXPECT_EQ(dialog->Wykaz()->RecordCount(), 1);
    }
    EXPECT_EQ(rozmowa.Script().Messages().last(), QStringLiteral("Dane pobrano"));

    // Page 4 of three is brought back to 3; the next page's fetch keeps the count and the label.
    dialog->ResetujStrony();
    p1->SetAnswer(kWyszukiwanie, Wynik(25));
    dialog->Pobierz();
    dialog->Strona->setValue(4);
    EXPECT_EQ(dialog->Strona->value(), 3);
    p1->SetAnswer(kWyszukiwanie, Wynik(99));
    dialog->Pobierz();
    EXPECT_EQ(dialog->lblWynik->text(), QStringLiteral("Wyszukano pozycji : 25 (stron : 3)"));
    const XmlNamespaces ns = {
        {QStringLiteral("t"), FakeP1Service::Baza + QStringLiteral("/p1/erecepta/mt/v20170510")}};
    EXPECT_EQ(Ostatnie().XPathString(QStringLiteral("string(//*[local-name()='numerStrony'])"), ns),
              QStringLiteral("2"));

    // A changed status: page 1 of 1 until the next fetch.
    dialog->StatusRecepty->SetItemIndex(2);
    dialog->ResetujStrony();
    EXPECT_EQ(dialog->Strona->value(), 1);
    EXPECT_EQ(dialog->Strona->maximum(), 1);
    EXPECT_TRUE(dialog->lblWynik->text().isEmpty());

    // Nothing found: the message and no label.
    p1->SetAnswer(kWyszukiwanie, Wynik(0, false));
    dialog->Pobierz();
    EXPECT_TRUE(dialog->lblWynik->text().isEmpty());
    EXPECT_EQ(rozmowa.Script().Messages().last(), QStringLiteral("Brak danych"));
    EXPECT_EQ(Ostatnie().XPathString(QStringLiteral("string(//*[local-name()='statusRecepty'])"), ns),
              QStringLiteral("ZABLOKOWANA"));
}

TEST_F(WystawioneReceptyTest, OnlyCheckedDatesBoundTheSearch) {
    KvnInteractionScope rozmowa;
    const auto dialog = Dialog();
    const auto daty = [&] {
        QStringList nazwy;
        for (const XmlNode& n :
             Ostatnie().XPathNodes(QStringLiteral("//*[starts-with(local-name(), 'dataWystawienia')]")))
            nazwy << n.LocalName();
        return nazwy;
    };
    p1->SetAnswer(kWyszukiwanie, Wynik(1));
    dialog->Pobierz();
    EXPECT_TRUE(daty().isEmpty());
    dialog->cbDataDo->setChecked(true);
    dialog->Pobierz();
    EXPECT_EQ(daty(), QStringList{QStringLiteral("dataWystawieniaReceptyDo")});
}
