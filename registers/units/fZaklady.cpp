#include "registers/units/fZaklady.h"

#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QFormLayout>

TfrmZaklady::TfrmZaklady(QWidget* parent) : TfrmZakladyTemplate(parent) {
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=KARTOTEKI\nPRAWO=ZAKLADY\nRODZAJ=F\n"));
    cbGrupa = new TKvnDBComboBox(tsDaneOgolne);
    cbGrupa->setObjectName(QStringLiteral("cbGRUPA"));
    cbGrupa->SetDataField(QStringLiteral("GRUPA"));
    cbGrupa->setMaxVisibleItems(20);
    UkladDanych()->addRow(QStringLiteral("Grupa"), cbGrupa);
    m_listy.insert(QStringLiteral("GRUPA"), cbGrupa);
    DodajEdycje(QStringLiteral("Podmiot finansowy"), QStringLiteral("OpisPodmiotu"))->SetReadOnly(true);
}

void TfrmZaklady::Install() {
    if (!Installed()) {
        cbGrupa->SetDictionary(QStringLiteral("GrupyZakladowMedycyna"));
        if (Kontekst<TKontekstZakladu>().OsrodkiKosztow) {
            setWindowTitle(QStringLiteral("Ośrodki kosztów"));
            for (QWidget* wiersz : {m_wierszTelefonu, m_wierszSzefa}) {
                wiersz->hide();
                if (QWidget* etykieta = UkladDanych()->labelForField(wiersz))
                    etykieta->hide();
            }
        }
    }
    TfrmZakladyTemplate::Install();
}
