// The Oracle dialect through the SQLite adapter: each construct the system
// sends, its text, and the rows it must give on the fixture.

#include "adapter_fixture.h"

using namespace adaptertest;
using db::BindList;
using rtl::Variant;

namespace {

// One row of the kCases table, filled in the order of its fields. It keeps three things together:
// an optional change to the database, a query to read it back, and the rows that query must give.
struct SqlCase {
    // Serves as the suffix of the generated test name and as the key given to
    // SKIP_KNOWN_DIFFERENCE. It must be unique within its table and hold letters, digits and
    // underscores only, because gtest rejects other parameter names.
    const char* name;
    // DML and blocks give no rows to compare, so their effect is read back by query. In
    // block_if_locals_select_into two items have the product BOI, so v_total is 2, the first IF
    // branch sets 'muitos', and the query finds 'muitos:2' in the log table.
    const char* exec;    // run first (with the same binds), may be null
    // Decides the verdict of the case. The text also matters where Oracle fixes an order of
    // evaluation: in rownum_before_order_by the limit takes orders 10 and 11 first, and only then
    // does the sort put bruno before Ana. In rownum_gt_never_holds the first candidate row gets
    // number 1, fails 1 > 1, and the number never advances, so the count is 0.
    const char* query;
    // Names stand without the colon and match in any case: "cod" serves both :Cod and :COD, and
    // "1" serves :1. The list goes to exec and to query alike, so it may hold a bind that one of
    // them does not use, such as p in delete_without_from, whose query has no parameter.
    BindList params;
    // Cells are compared as text. A null shows as NULL, a numeric column uses a decimal point, and
    // a date is DD/MM/YYYY with the time added only when it is not midnight. A number turned into
    // text inside the SQL uses the session's comma instead: 'n=' || 1.5 gives n=1,5. Row order
    // counts too.
    Rows rows;
};

// gtest finds this overload through the namespace of SqlCase, so it must stay beside the type.
// Without it a parameter is printed as a dump of its bytes, which tells a reader nothing about the
// failing case.
void PrintTo(const SqlCase& c, std::ostream* os) { *os << c.name; }

// Many inputs are picked so that a plain pass to SQLite would give another answer. Integer
// division would make 1500 / 120000 * 10000 zero instead of 125. In binary 2.675 lies just below
// its decimal value, yet round(2.675, 2) must be 2.68. The sum 900000000000012345 is beyond the
// 2^53 up to which a double holds every integer. As text '9' is greater than '10', but against the
// number 10 it must be read as 9, hence 'não'. When adding a case, prefer values that separate the
// two behaviours in this way.
const SqlCase kCases[] = {
    // names, schemas, DUAL
    {"schema_table_alias", nullptr, "select EMPRESA.RAZAO_SOCIAL from ZORPA_FIS.EMPRESA where EMPRESA.CODIGO_EMPRESA = 1", {}, {{"MATRIZ LTDA"}}},
    {"schema_table_column", nullptr, "select ZORPA_FIS.EMPRESA.RAZAO_SOCIAL from zorpa_fis.empresa where codigo_empresa = 5", {}, {{"FILIAL SUL"}}},
    {"mixed_case_schema", nullptr, "select count(*) from Zorpa_Ven.Pedido", {}, {{"3"}}},
    {"explicit_alias_kept", nullptr, "select e.sif from zorpa_fis.empresa e where e.codigo_empresa = 5", {}, {{"4321"}}},
    {"dual", nullptr, "select 1 X from dual", {}, {{"1"}}},
    {"quoted_alias_and_order", nullptr, "select razao_social \"NOME\" from zorpa_fis.empresa order by \"NOME\" desc", {},
     {{"MATRIZ LTDA"}, {"FILIAL SUL"}, {"AÇOUGUE ÇÃO"}}},
    {"view", nullptr, "select cliente, razao_social from ZORPA_VEN.V_PEDIDO order by 1", {},
     {{"Ana", "MATRIZ LTDA"}, {"Carla", "FILIAL SUL"}, {"bruno", "MATRIZ LTDA"}}},
    {"number_glued_to_keyword", nullptr, "select codigo_empresa from zorpa_fis.empresa where codigo_empresa <> 1ORDER BY 1", {}, {{"5"}, {"7"}}},
    // parameters
    {"param_twice_any_case", nullptr, "select count(*) from zorpa_ven.pedido where codigo_empresa = :Cod or :COD = 0", {{"cod", Variant(5)}}, {{"1"}}},
    {"param_positional", nullptr, "select cliente from zorpa_ven.pedido where sequencial_pedido = :1", {{"1", Variant(11)}}, {{"bruno"}}},
    {"param_colon_in_string", nullptr, "select ':x' || :y from dual", {{"y", Variant("!")}}, {{":x!"}}},
    {"empty_string_bound_is_null", nullptr, "select nvl(:p, 'nulo') from dual", {{"p", Variant("")}}, {{"nulo"}}},
    {"empty_literal_is_null", nullptr, "select nvl('', 'vazio'), count(*) from zorpa_ven.pedido where cliente = ''", {}, {{"vazio", "0"}}},
    {"date_param", nullptr, "select count(*) from zorpa_ven.pedido where data_pedido < :d", {{"d", Variant::fromDate(rtl::EncodeDate(2024, 2, 1))}}, {{"1"}}},
    // pseudo-columns
    {"sysdate_local", nullptr, "SELECT SYSDATE \"Data\" FROM DUAL", {}, {{"15/03/2024 10:20:30"}}},
    {"user", nullptr, "select user \"USER\", trim(user) from dual", {}, {{"MARIA", "MARIA"}}},
    // functions
    {"nvl_nvl2", nullptr, "select nvl(valor, 0), nvl2(valor, 'com', 'sem') from zorpa_ven.pedido where sequencial_pedido = 12", {}, {{"0", "sem"}}},
    {"decode", nullptr, "select decode(situacao, 'A', 'Aberto', 'F', 'Fechado', '?') from zorpa_ven.pedido order by sequencial_pedido", {},
     {{"Aberto"}, {"Fechado"}, {"Aberto"}}},
    {"decode_null_matches_null", nullptr, "select decode(valor, null, 'nulo', 'valor') from zorpa_ven.pedido where sequencial_pedido = 12", {}, {{"nulo"}}},
    {"decode_param_default", nullptr, "select count(*) from zorpa_ven.pedido where codigo_empresa = decode(:c, 0, codigo_empresa, :c)", {{"c", Variant(0)}}, {{"3"}}},
    {"trunc_date", nullptr, "select trunc(data_pedido), trunc(data_pedido, 'MM'), trunc(data_pedido, 'YYYY') from zorpa_ven.pedido where sequencial_pedido = 11", {},
     {{"15/02/2024", "01/02/2024", "01/01/2024"}}},
    {"trunc_number", nullptr, "select trunc(1.579, 2), trunc(-1.57, 1), trunc(15.7) from dual", {}, {{"1.57", "-1.5", "15"}}},
    {"trunc_round_whole", nullptr, "select trunc(15), round(-7), trunc(123456789012), round(1000.0), trunc(-0.0) from dual", {},
     {{"15", "-7", "123456789012", "1000", "0"}}},
    {"round_half_away", nullptr, "select round(2.5), round(-2.5), round(2.675, 2), round(1250, -2) from dual", {}, {{"3", "-3", "2.68", "1300"}}},
    {"to_char_number_masks", nullptr,
     "select to_char(5, '09'), to_char(-5, '09'), to_char(12, '999'), to_char(123, '09'), to_char(1234.5, '9G999G990D99') from dual", {},
     {{" 05", "-05", "  12", "###", "     1.234,50"}}},
    {"listagg_within_group", nullptr,
     "select listagg(x, ', ') within group (order by x) from (select 'a' x from dual union all select 'b' from dual)", {},
     {{"a, b"}}},
    {"to_char_fm_masks", nullptr, "select to_char(1234.5, 'FM999G999G990D00'), to_char(0, 'FM9999999999999990.00'), to_char(1.5, 'FM990.99') from dual", {},
     {{"1.234,50", "0.00", "1.5"}}},
    {"to_char_no_mask", nullptr, "select to_char(0.5), to_char(12), to_char(sif) from zorpa_fis.empresa where codigo_empresa = 1", {}, {{",5", "12", "1234"}}},
    {"to_char_big_integer", nullptr,
     "SELECT to_char((To_number(:a) + To_number(:b)) * To_number(:c), 'FM999999999999000000000000000000') retorno FROM dual",
     {{"a", Variant("900000000000000000")}, {"b", Variant("12345")}, {"c", Variant("1")}}, {{"900000000000012345"}}},
    {"to_char_dates", nullptr,
     "select to_char(data_pedido, 'DD/MM/YYYY HH24:MI:SS'), to_char(data_pedido, 'DD/MM/RRRR'), to_char(data_pedido, 'fmDD \"de\" Month') "
     "from zorpa_ven.pedido where sequencial_pedido = 11", {},
     {{"15/02/2024 08:30:00", "15/02/2024", "15 de Fevereiro"}}},
    {"to_char_date_day_mask", nullptr, "select to_char(p.data_pedido, 'DD'), to_char(to_date('05/03/2026', 'DD/MM/YYYY'), 'DD') "
     "from zorpa_ven.pedido p where p.sequencial_pedido = 11", {}, {{"15", "05"}}},
    {"to_char_date_without_mask", nullptr, "select to_char(data_pedido), to_char(sysdate) from zorpa_ven.pedido where sequencial_pedido = 10", {},
     {{"31/01/2024", "15/03/2024"}}},
    {"to_date_lenient_separator", nullptr, "select TO_DATE('31/12/2024', 'DD-MM-YYYY'), to_date('2024-01-05 13:45', 'YYYY-MM-DD HH24:MI') from dual", {},
     {{"31/12/2024", "05/01/2024 13:45:00"}}},
    {"to_number_nls", nullptr, "select to_number('1234,5') * 2, to_number('1.234,5', '9G999D9') from dual", {}, {{"2469", "1234.5"}}},
    // Inside a statement every digit stays (a bare NUMBER column still reads as a Float field).
    {"to_number_keeps_38_digits", nullptr,
     "select to_char(to_number('12345678901234567890')), to_char(to_number('-1234567890123456789,123')), "
     "to_char(to_number('123456789012345678901234567890123456789012')), to_char(to_number('0,000123456789012345678')), "
     "to_char(to_number('12345678901234567890') * 2), to_char(to_number('0,1234567890123456789') + 1), "
     "decode(to_number('12345678901234567891'), to_number('12345678901234567890'), 'igual', 'diferente') from dual", {},
     {{"12345678901234567890", "-1234567890123456789,123", "123456789012345678901234567890123456790000",
       ",000123456789012345678", "24691357802469135780", "1,1234567890123456789", "diferente"}}},
    {"instr", nullptr, "select instr('banana', 'an'), instr('banana', 'an', 1, 2), instr('banana', 'an', -1), instr('banana', 'x') from dual", {},
     {{"2", "4", "4", "0"}}},
    {"substr", nullptr, "select substr('abcdef', 2, 3), substr('abcdef', -2), substr('abc', 5), substr('abc', 0, 1) from dual", {}, {{"bcd", "ef", "NULL", "a"}}},
    {"length", nullptr, "select length('ção'), length('') from dual", {}, {{"3", "NULL"}}},
    {"pad", nullptr, "select lpad('7', 3, '0'), rpad('ab', 4, '*'), lpad('abcdef', 3), lpad(5, 3, '0') from dual", {}, {{"007", "ab**", "abc", "005"}}},
    {"trim", nullptr, "select '[' || trim('  x  ') || ']', ltrim('xxab', 'x'), rtrim('ab  ') || '|', trim('   ') from dual", {}, {{"[x]", "ab", "ab|", "NULL"}}},
    {"replace", nullptr, "select replace('a-b-c', '-', ''), replace('aXb', 'X', 'Y'), replace('a-b', '-') from dual", {}, {{"abc", "aYb", "ab"}}},
    // plain ASCII text and other text (accents, numbers, NULL) give the same results
    {"replace_ascii_and_not", nullptr,
     "select replace('ação-ã', '-', ''), replace('a-b', '-', 'ç'), replace('aaa', 'aa', 'b'), replace('--', '-', ''), "
     "replace(null, '-', ''), replace('1.234.5', '.') from dual", {},
     {{"açãoã", "açb", "ba", "NULL", "NULL", "12345"}}},
    {"substr_pad_trim_ascii_and_not", nullptr,
     "select substr('ação', 2, 2), lpad('ç', 3, '*'), rpad('ab', 5, 'xy'), lpad('a', 4, 'ção'), "
     "lpad('abc', 5, null), ltrim('ççab', 'ç'), rtrim('xyxzyy', 'xy'), trim(' ç ') from dual", {},
     {{"çã", "**ç", "abxyx", "çãoa", "NULL", "ab", "xyxz", "ç"}}},
    {"case_concat_compare_ascii_and_not", nullptr,
     "select upper('ab-1z'), lower('AB-Z'), 'x' || 12 || 'ç' || -7, decode('ç', 'c', 1, 'ç', 2, 0), greatest('b', 'ab'), "
     "greatest('ç', 'z') from dual", {},
     {{"AB-1Z", "ab-z", "x12ç-7", "2", "b", "ç"}}},
    {"to_char_date_long_masks", nullptr,
     "select to_char(data_pedido, 'YYYY-MM-DD\"T\"HH24:MI:SS'), to_char(data_pedido, 'FMDD/MM/YYYY FMHH12'), "
     "to_char(data_pedido, 'DDD D Q Y YYY YY'), to_char(data_pedido, 'DD \"às\" HH24\"h\"'), to_char(data_pedido, 'DY, DD MON') "
     "from zorpa_ven.pedido where sequencial_pedido = 11", {},
     {{"2024-02-15T08:30:00", "15/2/2024 08", "046 5 1 4 024 24", "15 às 08h", "QUI, 15 FEV"}}},
    {"upper_lower_unicode", nullptr, "select upper('ção'), lower('ÇÃO'), upper(razao_social) from zorpa_fis.empresa where codigo_empresa = 7", {},
     {{"ÇÃO", "ção", "AÇOUGUE ÇÃO"}}},
    {"add_months_last_day", nullptr,
     "select add_months(data_pedido, 1), add_months(to_date('30/04/2024', 'DD/MM/YYYY'), 1), last_day(to_date('15/02/2024', 'DD/MM/YYYY')) "
     "from zorpa_ven.pedido where sequencial_pedido = 10", {},
     {{"29/02/2024", "31/05/2024", "29/02/2024"}}},
    {"months_between", nullptr, "select months_between(to_date('31/03/2024', 'DD/MM/YYYY'), to_date('29/02/2024', 'DD/MM/YYYY')) from dual", {}, {{"1"}}},
    {"greatest_least", nullptr, "select greatest(1, 5, 3), least('b', 'a'), greatest(1, null) from dual", {}, {{"5", "a", "NULL"}}},
    {"numeric_functions", nullptr, "select abs(-2), mod(7, 3), mod(7, 0), floor(-1.5), ceil(1.2), sign(-3) from dual", {}, {{"2", "1", "7", "-2", "2", "-1"}}},
    {"chr_ascii_coalesce_case", nullptr, "select chr(65) || ascii('A'), coalesce(null, 2), case when 1 = 1 then 'sim' else 'não' end from dual", {},
     {{"A65", "2", "sim"}}},
    {"concat_null_is_empty", nullptr, "select 'a' || null || 'b', null || null, 'n=' || 1.5 from dual", {}, {{"ab", "NULL", "n=1,5"}}},
    {"concat_in_expression", nullptr,
     "select '(' || to_char(codigo_empresa, '09') || ') ' || razao_social razao_social from zorpa_fis.empresa where codigo_empresa = 5", {},
     {{"( 05) FILIAL SUL"}}},
    {"date_arithmetic", nullptr,
     "select data_pedido + 1, data_pedido - to_date('01/01/2024', 'DD/MM/YYYY'), trunc(sysdate) - 1 from zorpa_ven.pedido where sequencial_pedido = 10", {},
     {{"01/02/2024", "30", "14/03/2024"}}},
    // Oracle meanings
    {"like_is_case_sensitive", nullptr, "select count(*) from zorpa_ven.pedido where cliente like 'a%'", {}, {{"0"}}},
    {"like_literal_star", nullptr, "select n_value from ZORPA.SESSAO_TESTE where name like '*BDE*%' order by n_value", {}, {{"1"}}},
    {"not_equal_forms", nullptr, "select count(*) from zorpa_ven.pedido where situacao ^= 'A' and situacao != 'X' and situacao <> 'Y'", {}, {{"1"}}},
    {"binary_comparison", nullptr, "select cliente from zorpa_ven.pedido where cliente > 'Z'", {}, {{"bruno"}}},
    {"division_is_exact", nullptr, "select 7 / 2, round(1500 / 120000 * 10000), -7 / 2, 10 / 4 * 2, 6 / 3 from dual", {},
     {{"3.5", "125", "-3.5", "5", "2"}}},
    {"division_of_columns_and_params", nullptr,
     "select valor / 4, :a / :b, sequencial_pedido / 4 from zorpa_ven.pedido where sequencial_pedido = 10",
     {{"a", Variant(1)}, {"b", Variant(8)}}, {{"25.125", "0.125", "2.5"}}},
    {"division_by_null_is_null", nullptr, "select valor / qtde from zorpa_ven.pedido where sequencial_pedido = 10", {}, {{"NULL"}}},
    {"arithmetic_equal_at_decimal_level", nullptr,
     "select case when 0.1 + 0.2 = 0.3 then 'sim' else 'não' end, case when 1.15 * 100 = 115 then 'sim' else 'não' end,"
     " 100.1 - 100, 3 * 0.1, 2 - 3 * 4 + 10 / 5 from dual", {},
     {{"sim", "sim", "0.1", "0.3", "-8"}}},
    {"stored_arithmetic_equal_at_decimal_level", "UPDATE ZORPA_VEN.PEDIDO SET VALOR = VALOR - 100.4 WHERE SEQUENCIAL_PEDIDO = 10",
     "select count(*) from zorpa_ven.pedido where valor = 0.1", {}, {{"1"}}},
    {"unary_minus_and_precedence", nullptr, "select -2 * -3, - (1 + 2) * 2, 2 * (3 + 4), abs(-1.5) * 2 from dual", {},
     {{"6", "-6", "14", "3"}}},
    {"text_converts_to_number_in_arithmetic", nullptr, "select '1,5' + 1, '10' * 2 from dual", {}, {{"2.5", "20"}}},
    {"nulls_last_ascending", nullptr, "select sequencial_pedido from zorpa_ven.pedido order by valor", {}, {{"10"}, {"11"}, {"12"}}},
    {"nulls_first_descending", nullptr, "select sequencial_pedido from zorpa_ven.pedido order by valor desc, 1", {}, {{"12"}, {"11"}, {"10"}}},
    {"nulls_as_given", nullptr, "select sequencial_pedido from zorpa_ven.pedido order by valor asc nulls first", {}, {{"12"}, {"10"}, {"11"}}},
    {"nulls_order_in_analytic", nullptr,
     "select sequencial_pedido, row_number() over (order by valor) from zorpa_ven.pedido order by 1", {}, {{"10", "1"}, {"11", "2"}, {"12", "3"}}},
    {"text_compared_with_number", nullptr,
     "select case when '9' > 10 then 'sim' else 'não' end, case when '010' = 10 then 'sim' else 'não' end,"
     " case when 10 < '9' then 'sim' else 'não' end from dual", {},
     {{"não", "sim", "não"}}},
    {"text_column_compared_with_number", nullptr,
     "select count(*) from zorpa_fis.empresa e where to_char(e.codigo_empresa) = 5 and 1 = e.sif / 4321", {}, {{"1"}}},
    {"concat_function", nullptr, "select concat('a', 'b'), concat(null, 'b'), concat(null, null), concat('n=', 1.5) from dual", {},
     {{"ab", "b", "NULL", "n=1,5"}}},
    // stored code
    {"package_function_without_parens", "BEGIN ZORPA.PKG_TESTE.SET_VALOR(42); END;", "select ZORPA.PKG_TESTE.Get_Valor VALOR from dual", {}, {{"42"}}},
    {"package_function_with_params", nullptr, "select zorpa.pkg_teste.dobro(:1) from dual", {{"1", Variant(21)}}, {{"42"}}},
    {"nvl_over_package_functions", nullptr, "SELECT NVL(zorpa.pkg_teste.get_VALOR,0) V from DUAL", {}, {{"0"}}},
    {"schema_function_in_where", nullptr, "select codigo_empresa from zorpa_fis.empresa where zorpa.teste_permite(codigo_empresa) = 1 order by 1", {},
     {{"1"}, {"5"}}},
    {"stored_code_runs_sql", nullptr, "select zorpa.pkg_teste.conta_pedidos from dual", {}, {{"3"}}},
    // ROWNUM
    {"rownum_eq_1_over_union", nullptr,
     " select codigo_empresa from ( select codigo_empresa from zorpa_fis.filial where codigo_empresa_filial = :codigo_empresa "
     " union all select codigo_empresa from zorpa_fis.empresa where codigo_empresa = :codigo_empresa ) where rownum = 1",
     {{"codigo_empresa", Variant(5)}}, {{"1"}}},
    {"rownum_le", nullptr, "select sequencial_pedido from zorpa_ven.pedido where rownum <= 2", {}, {{"10"}, {"11"}}},
    {"rownum_lt_param", nullptr, "select sequencial_pedido from zorpa_ven.pedido where codigo_empresa = 1 and rownum < :n", {{"n", Variant(2)}}, {{"10"}}},
    {"rownum_before_order_by", nullptr, "select cliente from zorpa_ven.pedido where rownum <= 2 order by cliente desc", {},
     {{"bruno"}, {"Ana"}}},
    {"rownum_counts_filtered_rows", nullptr, "select count(*) from zorpa_ven.pedido where situacao = 'A' and rownum <= 5", {}, {{"2"}}},
    {"rownum_gt_never_holds", nullptr, "select count(*) from zorpa_ven.pedido where rownum > 1", {}, {{"0"}}},
    {"rownum_in_select_list", nullptr, "select rownum, cliente from zorpa_ven.pedido where codigo_empresa = 1 order by cliente desc", {},
     {{"2", "bruno"}, {"1", "Ana"}}},
    {"rownum_in_plain_select_list", nullptr, "select /*PRG*/ rownum, sequencial_pedido from zorpa_ven.pedido where codigo_empresa = 1",
     {}, {{"1", "10"}, {"2", "11"}}},
    {"rownum_twice_in_select_list", nullptr, "select rownum, rownum r2 from zorpa_ven.pedido where codigo_empresa = 1", {},
     {{"1", "1"}, {"2", "2"}}},
    {"rownum_in_correlated_sub_select", nullptr,
     "select p.sequencial_pedido, (select max(x.n) from (select rownum n from zorpa_ven.item i "
     "where i.sequencial_pedido = p.sequencial_pedido) x) from zorpa_ven.pedido p where p.codigo_empresa = 1 order by 1", {},
     {{"10", "2"}, {"11", "1"}}},
    {"rownum_sub_select_then_order", nullptr,
     "select * from (select sequencial_pedido from zorpa_ven.pedido order by sequencial_pedido desc) where rownum <= 2", {}, {{"12"}, {"11"}}},
    // joins and set operators
    {"outer_join_plus", nullptr,
     "select p.sequencial_pedido, i.produto from zorpa_ven.pedido p, zorpa_ven.item i "
     "where p.sequencial_pedido = i.sequencial_pedido(+) and i.tipo(+) = 'C' order by 1", {},
     {{"10", "BOI"}, {"11", "BOI"}, {"12", "NULL"}}},
    {"outer_join_chain", nullptr,
     "select e.codigo_empresa, p.sequencial_pedido, i.produto from zorpa_fis.empresa e, zorpa_ven.pedido p, zorpa_ven.item i "
     "where e.codigo_empresa = p.codigo_empresa(+) and p.sequencial_pedido = i.sequencial_pedido(+) and e.codigo_empresa > 1 order by 1", {},
     {{"5", "12", "NULL"}, {"7", "NULL", "NULL"}}},
    {"outer_join_schema_tables_without_alias", nullptr,
     "select EMPRESA.CODIGO_EMPRESA, FILIAL.CODIGO_EMPRESA_FILIAL from ZORPA_FIS.EMPRESA, ZORPA_FIS.FILIAL "
     "where EMPRESA.CODIGO_EMPRESA = FILIAL.CODIGO_EMPRESA (+) order by 1", {},
     {{"1", "5"}, {"5", "NULL"}, {"7", "NULL"}}},
    {"minus", nullptr, "select codigo_empresa from zorpa_fis.empresa minus select codigo_empresa from zorpa_ven.pedido", {}, {{"7"}}},
    {"union_intersect", nullptr,
     "select codigo_empresa from zorpa_fis.empresa intersect select codigo_empresa from zorpa_ven.pedido union select 9 from dual order by 1", {},
     {{"1"}, {"5"}, {"9"}}},
    {"for_update_nowait", nullptr, "select cliente from zorpa_ven.pedido where sequencial_pedido = 10 for update nowait", {}, {{"Ana"}}},
    {"analytic_count_over", nullptr, "select count(*) over() qtde from zorpa_ven.item where produto = 'BOI'", {}, {{"2"}, {"2"}}},
    // DML
    {"delete_without_from", "DELETE ZORPA_VEN.ITEM WHERE PRODUTO = :p", "select count(*) from zorpa_ven.item", {{"p", Variant("BOI")}}, {{"1"}}},
    {"delete_whole_table", "DELETE ZORPA_VEN.ITEM", "select count(*) from zorpa_ven.item", {}, {{"0"}}},
    {"update_with_alias", "UPDATE ZORPA_VEN.PEDIDO P SET P.VALOR = NVL(P.VALOR, 0) + 1 WHERE P.SEQUENCIAL_PEDIDO = 12",
     "select valor from zorpa_ven.pedido where sequencial_pedido = 12", {}, {{"1"}}},
    {"update_schema_qualified_column", "UPDATE ZORPA_VEN.PEDIDO SET VALOR = 5 WHERE PEDIDO.SEQUENCIAL_PEDIDO = 12",
     "select valor from zorpa_ven.pedido where sequencial_pedido = 12", {}, {{"5"}}},
    {"insert_nextval_and_default", "INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE) VALUES (ZORPA.SQ_TESTE.NEXTVAL, 'Novo')",
     "select sequencial_pedido, situacao from zorpa_ven.pedido where cliente = 'Novo'", {}, {{"100", "A"}}},
    {"insert_text_into_date_and_number",
     "INSERT INTO ZORPA_VEN.PEDIDO ( SEQUENCIAL_PEDIDO , VALOR , DATA_PEDIDO ) VALUES ( :s , :v , :d )",
     "select valor, data_pedido from zorpa_ven.pedido where sequencial_pedido = 20",
     {{"s", Variant("20")}, {"v", Variant("12,5")}, {"d", Variant("05/03/2024")}}, {{"12.5", "05/03/2024"}}},
    {"text_compared_with_date_and_number", nullptr,
     "select count(*) from zorpa_ven.pedido p where p.data_pedido between :ini and '31/01/2024' and valor > :v",
     {{"ini", Variant("01/01/2024")}, {"v", Variant("100,25")}}, {{"1"}}},
    {"insert_select", "insert into zorpa_ven.item (sequencial_pedido, produto) select sequencial_pedido, 'NOVO' from zorpa_ven.pedido where situacao = 'A'",
     "select count(*) from zorpa_ven.item where produto = 'NOVO'", {}, {{"2"}}},
    {"truncate", "TRUNCATE TABLE ZORPA_VEN.ITEM", "select count(*) from zorpa_ven.item", {}, {{"0"}}},
    {"session_table", "INSERT INTO ZORPA_FIN.LOG_TESTE (MENSAGEM) VALUES ('x')", "select mensagem from zorpa_fin.log_teste", {}, {{"x"}}},
    // anonymous blocks
    {"block_statement_and_commit",
     "Begin\n   UPDATE ZORPA_VEN.PEDIDO \n      SET VALOR = NVL(VALOR, 0) + 1\n    WHERE SEQUENCIAL_PEDIDO = :SEQ;\nCommit;\nend;",
     "select valor from zorpa_ven.pedido where sequencial_pedido = 12", {{"SEQ", Variant(12.0)}}, {{"1"}}},
    {"block_joined_lines", "BEGIN  ZORPA_FIN.PKG_TESTE.GRAVA('a');  DELETE ZORPA_VEN.ITEM;END;",
     "select (select count(*) from zorpa_fin.log_teste), (select count(*) from zorpa_ven.item) from dual", {}, {{"1", "0"}}},
    {"block_for_loop_records",
     "BEGIN\n  FOR REG IN (SELECT ZORPA.SQ_TESTE.NEXTVAL NOVO_ID, SEQUENCIAL_PEDIDO FROM ZORPA_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1) LOOP\n"
     "    UPDATE ZORPA_VEN.ITEM SET QUANTIDADE = REG.NOVO_ID WHERE SEQUENCIAL_PEDIDO = REG.SEQUENCIAL_PEDIDO;\n  END LOOP;\n  COMMIT;\nEND;",
     "select sequencial_pedido, quantidade from zorpa_ven.item order by 1, 2", {}, {{"10", "100"}, {"10", "100"}, {"11", "101"}}},
    {"block_if_locals_select_into",
     "DECLARE v_total NUMBER := 0; v_txt VARCHAR2(20);\nBEGIN\n  SELECT COUNT(*) INTO v_total FROM ZORPA_VEN.ITEM WHERE PRODUTO = :p;\n"
     "  IF v_total > 1 THEN v_txt := 'muitos'; ELSIF v_total = 1 THEN v_txt := 'um'; ELSE v_txt := 'nenhum'; END IF;\n"
     "  INSERT INTO ZORPA_FIN.LOG_TESTE (MENSAGEM) VALUES (v_txt || ':' || v_total);\nEND;",
     "select mensagem from zorpa_fin.log_teste", {{"p", Variant("BOI")}}, {{"muitos:2"}}},
    {"block_exception_handler",
     "DECLARE v NUMBER;\nBEGIN\n  SELECT SIF INTO v FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 99;\n"
     "EXCEPTION WHEN NO_DATA_FOUND THEN\n  INSERT INTO ZORPA_FIN.LOG_TESTE (MENSAGEM) VALUES (SQLCODE);\nEND;",
     "select mensagem from zorpa_fin.log_teste", {}, {{"100"}}},
    {"block_nested_and_null", "BEGIN NULL; BEGIN UPDATE ZORPA_FIS.EMPRESA SET SIF = 1 WHERE CODIGO_EMPRESA = 7; END; END;",
     "select sif from zorpa_fis.empresa where codigo_empresa = 7", {}, {{"1"}}},
};

// Holds no state: the connection is a local of the test body, so nothing passes from one case to
// the next through the fixture object. The class exists to tie the parameter type to the suite
// name that TEST_P and INSTANTIATE_TEST_SUITE_P share.
class AdapterSql : public ::testing::TestWithParam<SqlCase> {};

// Runs once for each row of kCases: apply exec if there is one, fetch the query on the same
// connection, then compare. An exception from either step is not caught here, so gtest reports it
// as a failure of that case.
TEST_P(AdapterSql, GivesOracleRows)
{
    const SqlCase& c = GetParam();
    // The group "sql" keeps these names apart from those of the other tables, which pass "ddl",
    // "error" and "kind". Renaming a case in the table changes the key looked up here as well.
    SKIP_KNOWN_DIFFERENCE("sql", c.name);
    // The expected rows need the same starting data in every case. Both insert_nextval_and_default
    // and block_for_loop_records expect the sequence to give 100 first, and some cases empty
    // ZORPA_VEN.ITEM while others count its rows. They also need a fixed clock, 15/03/2024
    // 10:20:30, and the user MARIA.
    auto conn = openFixture();
    // The case is const, while execute is handed a modifiable list, so it gets a copy. The query
    // below still reads the binds exactly as the table gives them.
    BindList params = c.params;
    // Must use the connection that the query uses, since the change may be uncommitted or live in
    // the session. SET_VALOR(42) is seen by Get_Valor only through package state, while
    // nvl_over_package_functions, on its own connection, must get 0.
    if (c.exec) conn->execute(c.exec, params);
    // Gathers the whole result before comparing, so a surplus row shows up as a difference just as
    // a missing one does.
    const Rows got = fetchAll(*conn, c.query, c.params);
    // The message parts after << are evaluated only when the comparison fails, so a passing case
    // does not translate its query a second time. On failure the engine text helps tell a wrong
    // translation from a right one that the engine ran with another meaning.
    EXPECT_EQ(got, c.rows) << "got " << dump(got) << "\nengine: " << translatedSql(*conn, c.query).toStdString();
}

// Without the lambda gtest would number the cases, and a row inserted in the middle would rename
// all those after it. With it a single case can be run by name, as
// Constructs/AdapterSql.GivesOracleRows/dual.
INSTANTIATE_TEST_SUITE_P(Constructs, AdapterSql, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- DDL

struct DdlCase {
    const char* name;
    // Run in order on one connection, each as a separate execute without binds. Later entries
    // build on earlier ones: unqualified_work_table creates, fills, drops and creates WORK_CHEQUE
    // again, so a count of 0 shows that the inserted row went away with the first table.
    std::vector<const char*> statements;
    // Read once, after the last statement. It must therefore expose the effect of the whole list,
    // not only show that the statements were accepted.
    const char* query;
    // In defaults_and_constraints the insert gives only ID, so the other cells come from the
    // column defaults: the text x, the fixture's clock, the user MARIA, and NULL because DEFAULT
    // '' is an empty string, which Oracle treats as null.
    Rows rows;
};

// gtest chooses PrintTo by the parameter's type, so each case struct in this file needs its own
// overload.
void PrintTo(const DdlCase& c, std::ostream* os) { *os << c.name; }

// Covers DDL by its visible results. The fixture has companies 1, 5 and 7, so create_as_select
// with CODIGO_EMPRESA < 7 must copy 2 rows. The fixture's V_PEDIDO has two columns, so the single
// cell from select * shows that replace_view really replaced it. No statement creates the schema
// ZORPA_NOVO before its first table, so the CREATE TABLE alone must be enough. CHAR(3) must pad
// 'A' to three characters and still match the unpadded literal.
const DdlCase kDdl[] = {
    {"defaults_and_constraints",
     {"CREATE TABLE ZORPA.T (ID NUMBER(10) NOT NULL ENABLE, NOME VARCHAR2(30 CHAR) DEFAULT 'x' NOT NULL, QUANDO DATE DEFAULT SYSDATE,"
      " QUEM VARCHAR2(30) DEFAULT USER, VAZIO VARCHAR2(5) DEFAULT '', PAI NUMBER(10) REFERENCES ZORPA_FIS.EMPRESA (CODIGO_EMPRESA),"
      " CONSTRAINT PK_T PRIMARY KEY (ID), CONSTRAINT UK_T UNIQUE (NOME, QUANDO), CONSTRAINT CK_T CHECK (ID > 0))",
      "INSERT INTO ZORPA.T (ID) VALUES (1)"},
     "select id, nome, quando, quem, vazio from zorpa.t", {{"1", "x", "15/03/2024 10:20:30", "MARIA", "NULL"}}},
    {"alter_add_columns",
     {"ALTER TABLE ZORPA_FIS.FILIAL ADD (ATIVA NUMBER(1) DEFAULT 1, NOME VARCHAR2(10))", "ALTER TABLE ZORPA_FIS.FILIAL ADD OBS VARCHAR2(10)"},
     "select ativa, nome, obs from zorpa_fis.filial", {{"1", "NULL", "NULL"}}},
    {"unqualified_work_table",
     {"CREATE table WORK_CHEQUE (DOCUMENTO VARCHAR2(20), VALOR NUMBER(12,2), IMPRESSO NUMBER(1), DATA date)",
      "CREATE INDEX IX_WORK_CHEQUE ON WORK_CHEQUE (DOCUMENTO)", "insert into work_cheque values ('A', 1.5, 0, sysdate)",
      "DROP table WORK_CHEQUE", "CREATE table WORK_CHEQUE (DOCUMENTO VARCHAR2(20))"},
     "select count(*) from work_cheque", {{"0"}}},
    {"create_as_select", {"CREATE TABLE ZORPA.COPIA AS SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA < 7"},
     "select count(*) from zorpa.copia", {{"2"}}},
    {"sequences",
     {"CREATE SEQUENCE SQ_LOCAL INCREMENT BY 10 NOCACHE", "DROP SEQUENCE ZORPA.SQ_TESTE", "CREATE SEQUENCE ZORPA.SQ_TESTE START WITH 7"},
     "select sq_local.nextval, sq_local.nextval, zorpa.sq_teste.nextval from dual", {{"1", "11", "7"}}},
    {"replace_view", {"CREATE OR REPLACE VIEW ZORPA_VEN.V_PEDIDO AS SELECT CLIENTE FROM ZORPA_VEN.PEDIDO WHERE ROWNUM = 1 WITH READ ONLY"},
     "select * from zorpa_ven.v_pedido", {{"Ana"}}},
    {"schema_made_by_ddl", {"CREATE TABLE ZORPA_NOVO.T (A NUMBER(3))", "INSERT INTO ZORPA_NOVO.T VALUES (1)"},
     "select zorpa_novo.t.a from zorpa_novo.t", {{"1"}}},
    {"char_is_blank_padded", {"CREATE TABLE ZORPA.C3 (C CHAR(3))", "INSERT INTO ZORPA.C3 VALUES ('A')"},
     "select c from zorpa.c3 where c = 'A'", {{"A  "}}},
    {"drop_table_purge_and_commit", {"DROP TABLE ZORPA_VEN.ITEM CASCADE CONSTRAINTS PURGE", "COMMIT WORK", "ROLLBACK"},
     "select count(*) from zorpa_ven.pedido", {{"3"}}},
};

// A separate suite is needed because a gtest parameter suite has one parameter type, and a DDL
// case holds a list of statements instead of one exec and its binds.
class AdapterDdl : public ::testing::TestWithParam<DdlCase> {};

// Applies the statements of one case and then checks its query. There are no binds anywhere in
// this path, neither for the statements nor for the query.
TEST_P(AdapterDdl, RunsOracleDdl)
{
    SKIP_KNOWN_DIFFERENCE("ddl", GetParam().name);
    // These cases alter and drop fixture objects, among them ZORPA_VEN.ITEM and ZORPA.SQ_TESTE, so
    // a database shared between cases would make the results depend on the order in which they
    // run.
    auto conn = openFixture();
    // A named object, because execute is handed a modifiable list. One empty list is enough for
    // the whole sequence.
    BindList none;
    // A statement that throws ends the test here as a failure, so the query never runs against a
    // half-built schema and the report shows the real cause.
    for (const char* st : GetParam().statements) conn->execute(st, none);
    EXPECT_EQ(fetchAll(*conn, GetParam().query), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Ddl, AdapterDdl, ::testing::ValuesIn(kDdl), [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- errors

struct ErrorCase {
    const char* name;
    // Always given to execute, even when it is a SELECT, so the error has to come out of that one
    // call and not from a later fetch.
    const char* sql;
    // Empty for most cases. For unbound_parameter that is the point: :cod has no value, and the
    // error must name it as :COD, in upper case.
    BindList params;
    // Written without the sign and the ORA prefix: RAISE_APPLICATION_ERROR(-20001, ...) is
    // expected as 20001, while its message still reads ORA-20001.
    int code;              // -1: an EDatabaseError that is not an engine error
    // Compared with case kept, so the spelling is part of the check. A package function must be
    // reported in upper case with its full path, ZORPA.PKG_TESTE.NAO_EXISTE, while unknown_column
    // expects the name as the statement wrote it, nao_existe.
    const char* message;   // part of the message
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// The cases fall into two groups, told apart by code. A positive code means that the statement is
// understood but fails as it would in Oracle; -1 means that the construct itself is refused. In
// invalid_number the text '1.5' must fail because the session's decimal sign is a comma, the same
// rule that lets to_number('1234,5') work in kCases. A construct that gains support has to leave
// the second group, since its case would then end in "no error".
const ErrorCase kErrors[] = {
    {"unknown_package_function", "select zorpa.pkg_teste.nao_existe(1) from dual", {}, 904, "ZORPA.PKG_TESTE.NAO_EXISTE"},
    {"unknown_column", "select nao_existe from zorpa_fis.empresa", {}, 904, "nao_existe"},
    {"unknown_bare_name", "select zorpa.pkg_teste.get_nada from dual", {}, 904, "GET_NADA"},
    {"missing_table", "select * from zorpa_fis.nao_existe", {}, 942, "ZORPA_FIS.NAO_EXISTE"},
    {"unique_key", "insert into zorpa_fis.empresa (codigo_empresa) values (1)", {}, 1, "ORA-00001"},
    {"not_null", "insert into zorpa_fis.empresa (razao_social) values ('x')", {}, 1400, "CODIGO_EMPRESA"},
    {"missing_sequence", "SELECT ZORPA.SQ_NAO_EXISTE.NEXTVAL SEQUENCIAL FROM DUAL", {}, 2289, "ZORPA.SQ_NAO_EXISTE"},
    {"currval_before_nextval", "select zorpa.sq_teste.currval from dual", {}, 8002, "CURRVAL"},
    {"application_error_from_function", "select zorpa.pkg_teste.falha('x') from dual", {}, 20005, "ORA-20005: falhou x"},
    {"raise_application_error", "BEGIN RAISE_APPLICATION_ERROR(-20001, 'Empresa ' || :e || ' bloqueada'); END;", {{"e", Variant(7)}}, 20001,
     "ORA-20001: Empresa 7 bloqueada"},
    {"unbound_parameter", "select * from zorpa_fis.empresa where codigo_empresa = :cod", {}, 1008, ":COD"},
    {"invalid_number", "select to_number('1.5') from dual", {}, 1722, "1.5"},
    {"text_column_read_as_number", "select count(*) from zorpa_fis.empresa where razao_social = 1", {}, 1722, "MATRIZ LTDA"},
    {"division_by_zero", "select 1 / 0 from dual", {}, 1476, "ORA-01476"},
    {"division_by_zero_column", "select valor / (codigo_empresa - 1) from zorpa_ven.pedido", {}, 1476, "ORA-01476"},
    {"division_by_zero_in_block", "DECLARE v NUMBER; BEGIN v := 1 / 0; END;", {}, 1476, "ORA-01476"},
    {"object_exists", "CREATE SEQUENCE ZORPA.SQ_TESTE", {}, 955, "ORA-00955"},
    {"table_exists", "CREATE TABLE ZORPA_VEN.ITEM (A NUMBER)", {}, 955, "ORA-00955"},
    {"drop_missing_table", "DROP TABLE ZORPA.NAO_EXISTE", {}, 942, "ZORPA.NAO_EXISTE"},
    {"unknown_procedure", "BEGIN ZORPA.PKG_TESTE.NAO_EXISTE(1); END;", {}, 6550, "ZORPA.PKG_TESTE.NAO_EXISTE"},
    // refused constructs: an error naming them, never a wrong result
    {"refuses_connect_by_over_a_join", "select f.codigo_empresa from zorpa_fis.filial f, zorpa_fis.empresa e"
     " where e.codigo_empresa = f.codigo_empresa connect by prior f.codigo_empresa = f.codigo_empresa_filial", {}, -1, "CONNECT BY"},
    {"refuses_merge", "merge into zorpa_fis.empresa e using dual on (1 = 1) when matched then update set sif = 1", {}, -1, "MERGE"},
    {"refuses_rownum_in_order_by", "select cliente from zorpa_ven.pedido order by rownum", {}, -1, "ROWNUM"},
    {"refuses_outer_join_in_or", "select 1 from zorpa_ven.pedido p, zorpa_ven.item i where p.sequencial_pedido = i.sequencial_pedido(+) or 1 = 1", {}, -1, "(+)"},
    {"refuses_concat_mixed_with_plus", "select 1 + 2 || 'x' from dual", {}, -1, "||"},
    {"refuses_on_commit_delete_rows", "CREATE GLOBAL TEMPORARY TABLE ZORPA.TMP (A NUMBER)", {}, -1, "ON COMMIT PRESERVE ROWS"},
    {"refuses_while_loop", "BEGIN WHILE 1 = 1 LOOP NULL; END LOOP; END;", {}, -1, "WHILE"},
    {"refuses_two_statements", "delete zorpa_ven.item; delete zorpa_ven.pedido", {}, -1, "BEGIN"},
    {"refuses_user_exception", "DECLARE e EXCEPTION; BEGIN NULL; END;", {}, -1, "exceção"},
};

// Takes ErrorCase as its parameter, which has no expected rows: in this suite a statement that
// succeeds is the failure.
class AdapterErrors : public ::testing::TestWithParam<ErrorCase> {};

// Runs one statement that must throw, and lets the type of the exception choose which checks
// apply. An exception of a type unrelated to the two handlers escapes, and gtest reports it as a
// failure.
TEST_P(AdapterErrors, RaisesNamedError)
{
    const ErrorCase& c = GetParam();
    SKIP_KNOWN_DIFFERENCE("error", c.name);
    // currval_before_nextval depends on a new session: after any NEXTVAL on ZORPA.SQ_TESTE in the
    // same session, CURRVAL would have a value and there would be no error 8002.
    auto conn = openFixture();
    // Copied for the same reason as in AdapterSql: the table row is const and execute is handed a
    // modifiable list.
    BindList params = c.params;
    try {
        // For a SELECT this must go as far as evaluating rows. In division_by_zero_column the
        // divisor codigo_empresa - 1 is 0 only for the orders of company 1, so the error depends
        // on the data and not on the text of the statement.
        conn->execute(c.sql, params);
        // Reached only if execute returned normally. FAIL records the failure and returns from the
        // test, so neither handler below takes part.
        FAIL() << "no error";
    } catch (const db::EDBEngineError& e) {
        // The engine handler has to come first: an engine error is also an EDatabaseError, and the
        // first matching handler wins, so in the other order its code would never be compared. A
        // case that expects -1 fails here if the engine raised the error, because a refusal must
        // not depend on the engine stumbling over the text.
        EXPECT_EQ(e.code(), c.code) << e.message().toStdString();
        // Checks a part and not the whole message, so the wording around the object name or the
        // ORA number can change without touching the table.
        EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
    } catch (const db::EDatabaseError& e) {
        // Catches the opposite mix-up: a case that expects an Oracle code fails if the error comes
        // without one, as a plain database error.
        EXPECT_EQ(c.code, -1) << e.message().toStdString();
        // For a refusal the expected part is the construct itself, such as MERGE or (+), so that
        // the user can see which piece of the statement to rewrite.
        EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        // Every refused construct carries this phrase, which separates a deliberate refusal from
        // some other database error that happens to quote the same word. The accent makes the
        // check depend on this source being kept in UTF-8, as Qt reads a char literal that way.
        EXPECT_TRUE(e.message().contains("não suportada")) << e.message().toStdString();
    }
}

// Each ErrorCase becomes its own test, so one statement that raises the wrong error does not hide
// the result of those after it.
INSTANTIATE_TEST_SUITE_P(Errors, AdapterErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- column kinds

struct KindCase {
    const char* name;
    // Opened without binds, and its rows are never fetched. Only the description of its columns
    // matters.
    const char* query;
    // One entry per column of the query, in select order. The vectors are compared whole, so a
    // missing or extra column fails as well as a wrong kind.
    std::vector<db::FieldType> types;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

using FT = db::FieldType;
// The kind must follow Oracle's typing of the expression, not the value SQLite happens to store. A
// declared column keeps its own kind, but arithmetic on it gives Float: qtde is Smallint and qtde
// * 2 is Float. A date plus a number stays DateTime, while the difference of two dates is a number
// of days, so Float. NVL and DECODE take the kind of their results, which is why decode(situacao,
// 'A', data_pedido) is DateTime although its first argument is text.
const KindCase kKinds[] = {
    {"declared", "select codigo_empresa, razao_social, data_cadastro, logotipo from zorpa_fis.empresa",
     {FT::Integer, FT::String, FT::DateTime, FT::Blob}},
    {"number_precisions", "select qtde, sequencial_pedido, total, valor, peso, situacao, obs from zorpa_ven.pedido",
     {FT::Smallint, FT::Largeint, FT::Largeint, FT::Float, FT::Float, FT::FixedChar, FT::Memo}},
    {"through_sub_select", "select * from (select valor, data_pedido from zorpa_ven.pedido)", {FT::Float, FT::DateTime}},
    {"date_expressions",
     "select sysdate, trunc(p.data_pedido), nvl(data_pedido, sysdate), data_pedido + 1, add_months(p.data_pedido, 1), max(data_pedido),"
     " decode(situacao, 'A', data_pedido), to_date('01/01/2024', 'DD/MM/YYYY') from zorpa_ven.pedido p",
     {FT::DateTime, FT::DateTime, FT::DateTime, FT::DateTime, FT::DateTime, FT::DateTime, FT::DateTime, FT::DateTime}},
    {"other_expressions", "select to_char(valor), cliente || 'x', count(*), data_pedido - data_pedido, nvl(cliente, 'x') from zorpa_ven.pedido",
     {FT::String, FT::String, FT::Float, FT::Float, FT::String}},
    {"products_and_quotients", "select sequencial_pedido / 2, qtde * 2, (valor + 1) / 3 from zorpa_ven.pedido order by 1",
     {FT::Float, FT::Float, FT::Float}},
};

// Kept apart from AdapterSql because fetched text cannot show these differences: a Float and an
// Integer column holding 5 would look the same there.
class AdapterKinds : public ::testing::TestWithParam<KindCase> {};

// Compares only the kinds the cursor reports. Sizes and the types of fetched values are checked in
// AdapterValues for a few columns.
TEST_P(AdapterKinds, ColumnKinds)
{
    SKIP_KNOWN_DIFFERENCE("kind", GetParam().name);
    auto conn = openFixture();
    // The columns are read without a call to next, so the kinds must be known from the statement
    // alone and cannot be guessed from the first row, which might hold a null.
    auto cur = conn->openCursor(GetParam().query, {});
    std::vector<FT> got;
    // Keeps the order of the cursor's columns, which the positional comparison below relies on.
    for (const auto& c : cur->columns()) got.push_back(c.type);
    // A failure prints the kinds as gtest sees the enum, so match them by position against the
    // select list of the case.
    EXPECT_EQ(got, GetParam().types);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AdapterKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks what the text comparison of the other tests hides: the Variant type of each fetched
// value, the reported width of a text column, and that bytes come back unchanged.
TEST(AdapterValues, VariantKindsAndSizes)
{
    auto conn = openFixture();
    // The length is passed explicitly, so the array holds exactly these 2 bytes. They are not
    // printable text, so a blob that was converted to a string on the way would not go unnoticed.
    BindList b{{"logo", Variant::fromBytes(QByteArray("\x01\x02", 2))}};
    // Stores a known value through a bind first, so that the same bytes can be expected when the
    // column is read back below.
    conn->execute("update zorpa_fis.empresa set logotipo = :logo where codigo_empresa = 1", b);
    // Uses the connection that made the update, so no commit is needed to see it. The WHERE keeps
    // a single row, the one just changed.
    auto cur = conn->openCursor("select codigo_empresa, razao_social, data_cadastro, logotipo, sif * 1.5 from zorpa_fis.empresa where codigo_empresa = 1", {});
    // Comes from the declaration of the column and not from the data: the value in this row,
    // MATRIZ LTDA, has only 11 characters. It is read before the first next, so the width must be
    // known without a row.
    EXPECT_EQ(cur->columns()[1].size, 60);
    std::vector<Variant> row;
    // ASSERT and not EXPECT, because without a row the indexing below would read past the end of
    // an empty vector. It stops the test at this point.
    ASSERT_TRUE(cur->next(row));
    EXPECT_EQ(row[0].type(), rtl::VarType::Integer);
    EXPECT_EQ(row[1].type(), rtl::VarType::UString);
    // The column kind is DateTime, but its values travel as the Variant type Date, which covers a
    // date with or without a time of day.
    EXPECT_EQ(row[2].type(), rtl::VarType::Date);
    // The type is checked apart from the content, since a text value could also convert to the
    // same two bytes in the next check.
    EXPECT_EQ(row[3].type(), rtl::VarType::ByteArray);
    EXPECT_EQ(row[3].toBytes(), QByteArray("\x01\x02", 2));
    // sif is 1234 for company 1, so the product is 1851, a whole number. It must still be a
    // Double, because the type follows the expression and not the value: otherwise the same column
    // could change type from row to row.
    EXPECT_EQ(row[4].type(), rtl::VarType::Double);
    // a literal's text is as wide as the literal, as Oracle's CHAR(n): a dataset field cuts there
    EXPECT_EQ(conn->openCursor("select '   ' brancos from dual", {})->columns()[0].size, 3);
}

}  // namespace

// ---------------------------------------------------------------- malformed text

// Statements cut short or unbalanced (found by fuzzing the translator): each
// is refused with a database error, never read past its last token.
const char* const kMalformed[] = {
    "select 'a' ||",
    "select 'a' || from dual",
    "select 'x' || case",
    "select 'x' || (",
    "select case when 1 = 1 then 2 end ||",
    "select ||",
    "select 1 +",
    "select 1 * from dual",
    "select - from dual",
    "select 1 / / 2 from dual",
    "select (",
    "select )",
    "select ((1)",
    "select 1) from dual",
    "select case",
    "select case when 1 = 1 then 2",
    "select nvl(",
    "select count(*) over (",
    "select cliente from zorpa_ven.pedido where",
    "select cliente from zorpa_ven.pedido where rownum <=",
    "select cliente from zorpa_ven.pedido order by",
    "select cliente from zorpa_ven.pedido order by cliente desc nulls",
    "select p.cliente from zorpa_ven.pedido p, zorpa_ven.item i where p.sequencial_pedido = i.sequencial_pedido(+",
    "select 1 = from dual",
    "select sysdate -",
    "insert into",
    "insert into zorpa_ven.item (produto) values (",
    "update zorpa_ven.item set",
    "update zorpa_ven.item set produto =",
    "delete",
    "begin",
    "begin null",
    "declare",
    "create table",
    "set role",
    "set role r identified by",
    "with x as (",
    "(",
    ")",
    "||",
    "'",
    "/*",
};

// Sends every entry of kMalformed through execute and asks only that it be refused with a database
// error. The code and the wording are left open, so a new entry needs nothing but its text.
TEST(AdapterMalformed, ShortOrUnbalancedStatementsAreRefused)
{
    // One connection serves the whole list, so a refused statement must also leave it able to take
    // the next one. This differs from the tables above, where each case opens its own.
    auto conn = openFixture();
    // Some entries would be accepted if passed on unchanged: a bare "begin" is valid SQLite and
    // opens a transaction when none is active. Such text must be refused before it gets to the
    // engine.
    for (const char* sql : kMalformed) {
        // Made anew for each statement, so nothing that execute might put into the list can reach
        // the next one.
        BindList none;
        // Also accepts types derived from EDatabaseError, so an engine error counts as a refusal;
        // any other exception, or none, fails. EXPECT lets the loop go on after a failure, and the
        // streamed text tells which statement it was.
        EXPECT_THROW(conn->execute(sql, none), db::EDatabaseError) << sql;
    }
}
