#pragma once

#include <QWidget>

class KvnDataSource;
class QLabel;
class TKvnDBButtonedEdit;
class TKvnDBComboBox;
class TKvnDBDate;
class TKvnDBEdit;
class TKvnDBGrid;
class TdmDokumentyKsiegowe;
class TobjFinanse;

// The posting lines of the window's current accounting document: a grid of the lines and the
// edits of the current one. The frame owns no data; it works on the posting lines of the
// accounting module its window hands it, and the window tells it which editors it may offer.
class TrmkPolecenieKsiegowania : public QWidget {
    Q_OBJECT

public:
    explicit TrmkPolecenieKsiegowania(QWidget* parent = nullptr);
    ~TrmkPolecenieKsiegowania() override;

    // Binds the frame to the module's posting lines; once, when the window is installed.
    void Instalacja(TobjFinanse* AobjFinanse, TdmDokumentyKsiegowe* AdmDokumentyKsiegowe);
    // Called whenever the window recomputes its action states.
    void Testowanie(bool AEdycjaPozycjiDostepna, bool AEdycjaAutomatuDostepna,
                    bool AEdycjaNowejPozycjiDostepna, bool ARozrachunkowe);

    TobjFinanse* objFinanse() const { return FobjFinanse; }
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return FdmDokumentyKsiegowe; }
    bool Waluta() const { return FWaluta; }
    KvnDataSource* DataSource() const { return m_source; }

    TKvnDBGrid* WykazPK = nullptr;
    TKvnDBEdit* Lp = nullptr;
    QLabel* WskAutomatu = nullptr;
    TKvnDBButtonedEdit* Symbol = nullptr;
    TKvnDBEdit* Opis = nullptr;
    TKvnDBButtonedEdit* Konto = nullptr;
    TKvnDBEdit* NazwaKonta = nullptr;
    TKvnDBEdit* Winien = nullptr;
    TKvnDBEdit* Ma = nullptr;
    TKvnDBComboBox* TypPozycji = nullptr;
    TKvnDBDate* DataWyst = nullptr;
    TKvnDBDate* DataOtrz = nullptr;
    TKvnDBDate* DataPlat = nullptr;
    TKvnDBDate* DataZaplaty = nullptr;
    TKvnDBComboBox* WltKraj = nullptr;
    TKvnDBEdit* WltWn = nullptr;
    TKvnDBEdit* WltMa = nullptr;

private:
    TobjFinanse* FobjFinanse = nullptr;
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    bool FWaluta = false;
    KvnDataSource* m_source = nullptr;
};
