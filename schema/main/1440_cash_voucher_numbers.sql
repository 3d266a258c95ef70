-- A cash report's receipt and payment vouchers, and a bank statement's entries of one kind, are
-- numbered once each: two workstations numbering at the same moment are put in line by the
-- report's counter, and this index refuses what would still meet. Made where the stored rows
-- already hold no repeated number. An entry not numbered yet holds no key: the engine takes rows of
-- one document with equal non-empty parts of a compound key as repeats even when others are empty,
-- so the key is one expression, empty while the entry has no number.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'DOKUMENTYKASYBANKU_NUMER') AND
      NOT EXISTS(SELECT 1 FROM DOKUMENTYKASYBANKU WHERE NUMER IS NOT NULL
                 GROUP BY DOKUMENT, TYP, NUMER HAVING COUNT(*) > 1)) THEN
    EXECUTE STATEMENT 'CREATE UNIQUE INDEX DOKUMENTYKASYBANKU_NUMER ON DOKUMENTYKASYBANKU COMPUTED BY ' ||
      '(IIF(NUMER IS NULL, NULL, DOKUMENT || ''/'' || COALESCE(TYP, '''') || ''/'' || NUMER))';
END^
SET TERM ; ^
