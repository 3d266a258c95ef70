#include "prescriptions/medicines/tSeekPhiATC.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnWaitCursor.h"
#include "platform/data/KvnDataSet.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "ui/grid/KvnDBGrid.h"

#include <QLabel>
#include <QScopeGuard>

TtrSeekPhiATC::TtrSeekPhiATC(QWidget* parent) : TkvnTreeSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór kodu ATC"));
    Dane->Close();
    Dane->FieldDefs().Add(QStringLiteral("ATCCODE"), KvnFieldType::String, 30, true);
    Dane->FieldDefs().Add(QStringLiteral("ATCNAME"), KvnFieldType::String, 255);
    Dane->FieldDefs().Add(QStringLiteral("ATCLEVEL"), KvnFieldType::String, 30);
    Dane->FieldDefs().Add(QStringLiteral("Opis"), KvnFieldType::String, 255);
    Dane->CreateDataSet();
    Wykaz->AddColumn(QStringLiteral("ATCCODE"), QStringLiteral("Kod ATC"));
    Wykaz->AddColumn(QStringLiteral("ATCNAME"), QStringLiteral("Opis kodu"));
}

TKontekstKodowATC TKontekstKodowATC::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TdmPharmindex*>(AParam)};
}

void TtrSeekPhiATC::Install() {
    if (!m_zbudowane) {
        Dane->SetLogChanges(false);
        Dane->EmptyDataSet();
        ResultKeyFieldName = QStringLiteral("ATCCode");
        TdmPharmindex* dm = Kontekst<TKontekstKodowATC>().Pharmindex;
        KvnWaitCursor klepsydra;
        {
            const bool filtr = Dane->Filtered();
            PodczasOdczytu = true;
            Dane->SetFiltered(false);
            Dane->DisableControls();
            const auto przywroc = qScopeGuard([&] {
                Dane->EnableControls();
                Dane->SetFiltered(filtr);
                PodczasOdczytu = false;
            });
            KvnDataSet* atc = dm ? dm->PHI_Atc() : nullptr;
            if (atc && atc->Active()) {
                KvnField& kod = atc->FieldByName(QStringLiteral("ATCCODE"));
                KvnField& nazwa = atc->FieldByName(QStringLiteral("ATCNAME"));
                KvnField& poziom = atc->FieldByName(QStringLiteral("ATCLEVEL"));
                const std::vector<KvnField*> pola = Dane->FieldsByNames(
                    QStringLiteral("ATCCODE;ATCNAME;ATCLEVEL;Key1;Key2;Key3;Result;Name1;Name2;"
                                   "Name3;Opis"));
                for (atc->First(); !atc->Eof(); atc->Next()) {
                    const QString k = kod.AsString().trimmed();
                    const QString n = nazwa.AsString().trimmed();
                    Dane->Append();
                    pola[0]->SetAsString(k);
                    pola[1]->SetAsString(n);
                    pola[2]->SetAsString(poziom.AsString().trimmed());
                    pola[3]->SetAsString(k.left(1));
                    pola[4]->SetAsString(k.mid(1, 2));
                    pola[5]->SetAsString(k.mid(3, 6));
                    pola[6]->SetAsString(k);
                    pola[7]->SetAsString(n);
                    pola[8]->SetAsString(n);
                    pola[9]->SetAsString(n);
                    pola[10]->SetAsString((k + QStringLiteral(" : ") + n).left(255));
                    Dane->Post();
                }
                atc->First();
            }
        }
        UtworzDrzewo(true, true, true);
        m_zbudowane = true;
    }
    TkvnTreeSeekForm::Install();
}
