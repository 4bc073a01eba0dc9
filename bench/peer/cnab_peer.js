// The npm CNAB library as a peer of our readers and writers, with its
// layouts parsed once (as a long-running service would keep them):
//   node cnab_peer.js ler ARQUIVO            reads a CNAB 240 return, prints one row per detail
//   node cnab_peer.js escrever N ARQUIVO     writes a CNAB 240 remittance of N detail segments
// Each prints, on the error stream, one line of JSON with its own time in ms
// (without starting node and loading the library).
'use strict';

const path = require('path');
const fs = require('fs');

const modulos = process.env.CNAB_PEER_DIR ? path.join(process.env.CNAB_PEER_DIR, 'node_modules') : 'node_modules';
const cnab = require(path.resolve(modulos, '@banco-br/nodejs-cnab/dist/lib/utils.js'));
const layouts = path.resolve(modulos, '@banco-br/cnab_yaml/cnab240');
// Time fields (%H%M%S) the library cannot format are written as plain digits.
const layout = (nome) => {
    const l = cnab.readYaml(path.join(layouts, nome));
    for (const campo of Object.values(l))
        if (campo && campo.date_format && !['%d%m%Y', '%d%m%y'].includes(campo.date_format)) delete campo.date_format;
    return l;
};

function ler(arquivo) {
    const porTipo = {
        '0': layout('generic/header_arquivo.yml'),
        '1': layout('generic/header_lote.yml'),
        '3': layout('generic/retorno/detalhe_segmento_a.yml'),
        '5': layout('generic/trailer_lote.yml'),
        '9': layout('generic/trailer_arquivo.yml'),
    };
    const inicio = process.hrtime.bigint();
    const texto = fs.readFileSync(arquivo, 'latin1');
    const saida = [];
    let linhas = 0;
    for (const linha of texto.split('\n')) {
        if (linha.length < 8) continue;
        const l = porTipo[linha[7]];
        if (!l) continue;
        const registro = cnab.makeLine(l, linha);
        ++linhas;
        if (linha[7] === '3') saida.push(Object.values(registro).join('|'));
        if (saida.length >= 4096) {
            process.stdout.write(saida.join('\n') + '\n');
            saida.length = 0;
        }
    }
    if (saida.length) process.stdout.write(saida.join('\n') + '\n');
    const ms = Number(process.hrtime.bigint() - inicio) / 1e6;
    process.stderr.write(JSON.stringify({ linhas, ms }) + '\n');
}

function escrever(n, arquivo) {
    const cabecalhoArquivo = layout('341/header_arquivo.yml');
    const cabecalhoLote = layout('341/header_lote.yml');
    const segmentoA = layout('341/remessa/detalhe_segmento_a.yml');
    const segmentoB = layout('341/remessa/detalhe_segmento_b.yml');
    const trailerLote = layout('341/trailer_lote.yml');
    const trailerArquivo = layout('341/trailer_arquivo.yml');
    const inicio = process.hrtime.bigint();
    const fd = fs.openSync(arquivo, 'w');
    const linhas = [];
    const grava = (l, dados) => {
        linhas.push(cnab.readLine(l, dados).line);
        if (linhas.length >= 4096) {
            fs.writeSync(fd, linhas.join('\r\n') + '\r\n', null, 'latin1');
            linhas.length = 0;
        }
    };
    grava(cabecalhoArquivo, { codigo_banco: '341', nome_empresa: 'FRIGORIFICO SERRA AZUL', data_geracao: '17032025' });
    grava(cabecalhoLote, { codigo_banco: '341', lote_servico: '1', nome_empresa: 'FRIGORIFICO SERRA AZUL' });
    let soma = 0;
    for (let i = 0; i < n; ++i) {
        const valor = 100 + Math.floor(i / 2);
        const dados = {
            codigo_banco: '341', lote_servico: '1', numero_sequencial_lote: String(i + 1),
            banco_favorecido: '341', agencia_favorecido: '2210', conta_favorecido: '5566778',
            nome_favorecido: 'FORNECEDOR ' + i, seu_numero: 'D' + (100000 + i), data_pagamento: '18032025',
            valor_pagamento: String(valor), logradouro: 'RUA DAS FLORES', numero: String(i % 999),
            cidade: 'CAMPO GRANDE', cep: '79000', estado: 'MS', numero_inscricao: '11222333000181',
        };
        grava(i % 2 === 0 ? segmentoA : segmentoB, dados);
        soma += valor;
    }
    grava(trailerLote, { codigo_banco: '341', lote_servico: '1', quantidade_registros: String(n + 2),
                         somatoria_valores: String(soma) });
    grava(trailerArquivo, { codigo_banco: '341', quantidade_lotes: '1', quantidade_registros: String(n + 4) });
    if (linhas.length) fs.writeSync(fd, linhas.join('\r\n') + '\r\n', null, 'latin1');
    fs.closeSync(fd);
    const ms = Number(process.hrtime.bigint() - inicio) / 1e6;
    process.stderr.write(JSON.stringify({ segmentos: n, ms }) + '\n');
}

const [modo, a, b] = process.argv.slice(2);
if (modo === 'ler' && a) ler(a);
else if (modo === 'escrever' && a && b) escrever(Number(a), b);
else {
    process.stderr.write('uso: node cnab_peer.js ler ARQUIVO | escrever N ARQUIVO\n');
    process.exit(2);
}
