-- The largest LP of the pools, which each new pool's number is taken above, read down one index
-- from its top rather than over every pool.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'NUMERYRECEPT_LP_MALEJACO')) THEN
    EXECUTE STATEMENT 'CREATE DESCENDING INDEX NUMERYRECEPT_LP_MALEJACO ON NUMERYRECEPT (LP)';
END^
SET TERM ; ^
