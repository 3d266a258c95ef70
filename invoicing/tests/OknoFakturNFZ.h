#pragma once

#include "framework/dataset/KvnClientDataSet.h"
#include "invoicing/RekordSpecyfikacji.h"
#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/nfz/gFakturyNFZ.h"

#include <QObject>

// The invoice window as the dialog sees it: the suite's modules, the firm left as the header has
// it, and the whole document's snapshots fed to the register's accumulators.
class OknoFaktur : public QObject, public IOknoFakturNFZ {
public:
    OknoFaktur(TdmDokumentyKsiegowe& dk, TdmSprzedazZakupy& dm) : m_dk(dk), m_dm(dm) {}
    TdmDokumentyKsiegowe* dmDokumentyKsiegoweOkna() const override { return &m_dk; }
    TdmSprzedazZakupy* dmSprzedazZakupyOkna() const override { return &m_dm; }
    void PodlaczDaneKontrahenta() override { ++Podlaczenia; }
    void DekretacjaDokumentu() override {
        ++Dekretacje;
        TRekordSpecyfikacji r;
        m_dm.NaglowekDoRekordu(r);
        m_dm.DekretujSpecyfikacje(1, r, nullptr, {});
        TKvnClientDataSet& s = *m_dm.SpecyfikacjaFaktury();
        for (s.First(); !s.Eof(); s.Next()) {
            m_dm.SpecyfikacjaDoRekordu(r);
            m_dm.DekretujSpecyfikacje(1, r, nullptr, {});
        }
    }
    int Podlaczenia = 0;
    int Dekretacje = 0;

private:
    TdmDokumentyKsiegowe& m_dk;
    TdmSprzedazZakupy& m_dm;
};
