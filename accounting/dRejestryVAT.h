#pragma once

#include "platform/core/KvnCurrency.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class TdmDokumentyKsiegowe;
class TKvnClientDataSet;
class TKvnOpenDataObject;
class TRoczneDaneFinansowe;
class TKvnDataSetProvider;
class KvnDataSet;

// The VAT registers of the documents of one accounting-documents module, which creates and owns
// it; it reads the current document through that module. One register version of one document
// is open at a time: its header (RejestryVAT) and lines (PozycjeRejestruVAT). Version 0 is the
// document's own register; each correction is the next version, reversing the one before.
class TdmRejestryVAT : public QObject {
    Q_OBJECT

public:
    explicit TdmRejestryVAT(TdmDokumentyKsiegowe* dmDokumentyKsiegowe);

    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return FdmDokumentyKsiegowe; }
    int Podmiot() const { return FPodmiot; }
    void SetPodmiot(int value) { FPodmiot = value; }

    TKvnClientDataSet* RejestryVAT() const { return FRejestryVAT; }
    TKvnClientDataSet* PozycjeRejestruVAT() const { return FPozycjeRejestruVAT; }

    // Opens the register of the document's version, appending its header when there is none:
    // stored at once with AZapiszNowy, else left in insert until RejestryVatZapisz.
    void RejestryVatOtworz(int ADokument, int AWersja, int ARok, int AMiesiac, const QDateTime& AData_rej,
                           bool AZapiszNowy);
    // Opens the register of the key with its lines.
    void RejestryVatOtworz(int AKlucz);
    // Makes and stores the next version of the document's register reversing its latest one;
    // gives the new version's key.
    int KorektaRejestru(int ADokument, int ARok, int AMiesiac, const QDateTime& AData_rej);
    // Stores another registration date of the open header at once.
    void AktualizujDate(const QDateTime& AData_rej);
    // Deletes every line of the open register in the database at once.
    void UsunPozycjeRejestru();
    // Adds the amounts to the line of the VAT period, rate year, rate, settlement, tax-office
    // column and declaration row (appended when there is none), in memory. A line brought to
    // 0/0/0 goes; the cost VAT follows the settlement: all of it for B, N and Z, for P the given
    // cost amount or else the percent of the VAT, none otherwise.
    void DoRejestruVAT(int ARok, int AMiesiac, int ARokStawki, const QString& AStawka,
                       const QString& ARozliczenie, const QString& ADlaUrzedu, const QString& AWierszVat7,
                       KvnCurrency pNetto, KvnCurrency pVat, KvnCurrency pBrutto, KvnCurrency AProcVatKoszty,
                       KvnCurrency AVatKoszty);
    // Gives the lines of another settlement (every line with AZawsze) that settlement and their
    // cost VAT anew, in memory.
    void UzgodnijRozliczenie(const QString& ARozliczenie, bool AZawsze);
    // Stores the header and the lines; a VAT period above 0 that differs from the last line's
    // moves every line into it.
    void RejestryVatZapisz(int ARokVat, int AMiesiacVat, const QDateTime& AData_rej);
    // Off while a batch opens every document afresh: the stored lines are not read back for the
    // keys the database gave them.
    bool OdczytPoZapisie = true;
    // The registers (version 0) of a batch's documents of the definition and month, read at once:
    // RejestryVatOtworz of such a document then makes its register current, and closing the
    // register leaves the batch's open. Ends with RejestryVatPartiaKoniec.
    void RejestryVatPartia(int ADefinicja, int ARok, int AMiesiac);
    void RejestryVatPartiaKoniec();
    void RejestryVatAnuluj();
    // Deletes the open register with its lines in the database.
    void RejestryVatUsun();
    void RejestryVatWyczysc();

    // Carries the VAT of the current line forward as the carry-forward dialog last answered: the
    // line booked out of its own period and into later months or years, whole or in slices that
    // add up to it exactly, or one amount moved to a chosen month. Stores the new lines; the
    // line itself stays. A line of no positive net is refused before anything is written.
    void PrzeksiegujVatDoPrzodu();
    // Puts the current line into the posting data of the definition of the own document module
    // (the VAT correction being posted): the definition's lines that match the line's period,
    // direction, register, settlement, column, row and counterparty of the corrected document
    // get its amount, split by their percentages, with their positions.
    void DekretujPozycjeRejestru(TdmDokumentyKsiegowe& AdmOrygDokumentyKsiegowe);

    // The lines of the VAT registers the filter object describes, with their document,
    // definition, unit, party and balance; nothing is opened without a condition.
    void WykazDokumentowRejestrowOtworz(TKvnOpenDataObject& AOpenDataObject);
    TKvnClientDataSet* WykazDokumentowRejestrow() const { return FWykazDokumentowRejestrow; }
    // The documents of the VAT statement, an invoice of type Z by its invoice lines.
    void WykazDokumentowVatOtworz(TKvnOpenDataObject& AOpenDataObject);
    TKvnClientDataSet* WykazDokumentowVat() const { return FWykazDokumentowVat; }
    // The VAT statement from the current row of the statement list to its end: one row per
    // document and kind of settlement, its amounts in the statement's columns; left on its first
    // row.
    void UtworzDokumentyVat(TRoczneDaneFinansowe& ARoczneDaneFinansowe);
    TKvnClientDataSet* DokumentyVat() const { return FDokumentyVat; }

private:
    void UtworzWykazyVat();
    void DodajPozycjeRejestru(int ARejestr, int ALp, int ARok, int AMiesiac, const KvnDataSet& AWzor,
                              KvnCurrency ANetto, KvnCurrency AVat, KvnCurrency AVatKoszty,
                              KvnCurrency ABrutto);
    void OtworzPozycje(int ARejestr);
    void UstawKosztyVat(KvnDataSet& p, const QString& ARozliczenie, KvnCurrency AProcVatKoszty,
                        KvnCurrency AVatKoszty, KvnCurrency pVat);
    void IndeksRozliczenia();

    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe;
    TKvnClientDataSet* FRejestryVAT = nullptr;
    TKvnClientDataSet* FPozycjeRejestruVAT = nullptr;
    TKvnDataSetProvider* FprvRejestryVAT = nullptr;
    TKvnDataSetProvider* FprvPozycjeRejestruVAT = nullptr;
    TKvnClientDataSet* FWykazDokumentowRejestrow = nullptr;
    TKvnDataSetProvider* FprvWykazDokumentowRejestrow = nullptr;
    TKvnClientDataSet* FWykazDokumentowVat = nullptr;
    TKvnDataSetProvider* FprvWykazDokumentowVat = nullptr;
    TKvnClientDataSet* FDokumentyVat = nullptr;
    int FPodmiot = 0;
    // The last line's number, and the VAT period of the line of the highest number.
    int FOstatnieLp = 0;
    bool FPartia = false;
    int FRokVat = 0;
    int FMiesiacVat = 0;
};
