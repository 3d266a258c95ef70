#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "pharmacy/rPolecenieKsiegowania.h"

#include <gtest/gtest.h>

namespace {

using PolecenieKsiegowaniaSaldaTest = ModulKsiegTest;

// A balance symbol chosen for a line fills the open side of the balance, less the transfer on a
// document of type "P"; a line made by a definition takes the symbol only.
TEST_F(PolecenieKsiegowaniaSaldaTest, TheChosenBalanceFillsTheOpenSide) {
    modul->SetKluczDokumentu(0);
    modul->DokumentyZapisz();
    const int klucz = modul->KluczDokumentu();
    TKvnClientDataSet& h = *modul->DokumentyKsiegowe();
    TKvnClientDataSet& p = *modul->PozDokumentowKsiegowych();
    TrmkPolecenieKsiegowania frame;
    frame.Instalacja(nullptr, modul.get());
    const struct {
        const char* typ;
        int lpDefinicji;
        double winien, ma, przelew;
        double naWinien, naMa;
    } przypadki[] = {{"K", 0, 100, 250, 50, 150, 0},
                     {"P", 0, 100, 250, 50, 100, 0},
                     {"K", 0, 250, 100, 0, 0, 150},
                     {"K", 0, 80, 80, 0, 0, 0},
                     {"K", 3, 100, 250, 0, 7, 0}};
    int lp = 0;
    for (const auto& c : przypadki) {
        h.Edit();
        h.FieldByName(QStringLiteral("TYP")).SetAsString(QString::fromLatin1(c.typ));
        p.Append();
        p.FieldByName(QStringLiteral("DOKUMENT")).SetAsInteger(klucz);
        p.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(klucz * 10 + ++lp);
        p.FieldByName(QStringLiteral("LP")).SetAsInteger(lp);
        p.FieldByName(QStringLiteral("LPDEFINICJI")).SetAsInteger(c.lpDefinicji);
        p.FieldByName(QStringLiteral("WINIEN")).SetAsFloat(c.lpDefinicji ? 7 : 0);
        p.FieldByName(QStringLiteral("MA")).SetAsFloat(0);
        frame.WezSymbolSalda(QStringLiteral("FV/%1").arg(lp), c.winien, c.ma, c.przelew);
        EXPECT_EQ(p.FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed(),
                  QStringLiteral("FV/%1").arg(lp));
        EXPECT_DOUBLE_EQ(p.FieldByName(QStringLiteral("WINIEN")).AsFloat(), c.naWinien) << c.typ << c.winien;
        EXPECT_DOUBLE_EQ(p.FieldByName(QStringLiteral("MA")).AsFloat(), c.naMa) << c.typ << c.winien;
        p.Cancel();
        h.Cancel();
    }
}

} // namespace
