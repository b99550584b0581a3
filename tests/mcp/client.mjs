// `brindlet mcp` as a real MCP client meets it: the SDK's stdio transport starts the server in a
// temporary home and talks to it.
//   node client.mjs <path to brindlet>
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test, after } from 'node:test';

import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { McpError, ResultSchema } from '@modelcontextprotocol/sdk/types.js';

const brindlet = process.argv[2] ?? process.env.BRINDLET;
assert.ok(brindlet, 'usage: node client.mjs <path to brindlet>');

const sandbox = mkdtempSync(join(tmpdir(), 'brindlet-mcp-'));
const macros = join(sandbox, 'data', 'Brindlet', 'Macros');
mkdirSync(macros, { recursive: true });
after(() => rmSync(sandbox, { recursive: true, force: true }));

function saveMacro(id, name) {
  const macro = { id, name, allowsAgents: true, isEnabled: true, triggers: [], actions: [] };
  writeFileSync(join(macros, `${id}.json`), JSON.stringify(macro));
}
saveMacro('0A0A0A0A-0000-4000-8000-000000000001', 'Water the plants!');

const transport = new StdioClientTransport({
  command: brindlet,
  args: ['mcp'],
  env: {
    HOME: join(sandbox, 'home'),
    XDG_DATA_HOME: join(sandbox, 'data'),
    XDG_CONFIG_HOME: join(sandbox, 'config'),
    XDG_DATA_DIRS: join(sandbox, 'system'),
    LANG: 'C.UTF-8',
    TZ: 'UTC',
  },
  stderr: 'inherit',
});
// The client hands the transport the version the server agreed to.
let negotiated;
transport.setProtocolVersion = (version) => { negotiated = version; };
const client = new Client({ name: 'brindlet-test', version: '1.0.0' });
after(() => client.close());

const authoringTools = [
  'describe', 'check_macro', 'dry_run_macro', 'list_macros', 'get_macro',
  'macro_activity', 'find_app', 'proposal_status', 'propose_macro',
];
const modern = { 'io.modelcontextprotocol/protocolVersion': '2026-07-28' };

async function rpcError(promise) {
  try {
    await promise;
  } catch (error) {
    assert.ok(error instanceof McpError, String(error));
    return error;
  }
  assert.fail('expected an error answer');
}

test('connects in the version the client asks for', async () => {
  await client.connect(transport);
  assert.equal(negotiated, '2025-11-25');
  assert.equal(client.getServerVersion().name, 'brindlet');
  assert.equal(client.getServerVersion().title, 'Brindlet');
  assert.deepEqual(client.getServerCapabilities(), { tools: {} });
  assert.match(client.getInstructions(), /^Brindlet runs automations/);
});

test('lists the authoring tools and the run tool', async () => {
  const { tools } = await client.listTools();
  assert.deepEqual(tools.map((tool) => tool.name), [...authoringTools, 'run_water_the_plants']);
  const propose = tools.find((tool) => tool.name === 'propose_macro');
  assert.equal(propose.annotations.readOnlyHint, false);
  assert.deepEqual(propose.inputSchema.required, ['macro']);
});

test('calls tools', async () => {
  const described = await client.callTool({ name: 'describe', arguments: { types: ['wait'] } });
  assert.equal(described.isError, false);
  assert.match(described.content[0].text, /^## Action `wait`: Wait/);

  const checked = await client.callTool({ name: 'check_macro', arguments: { macro: { name: 'Empty' } } });
  assert.equal(checked.isError, true);
  assert.match(checked.content[0].text, /^1 problem to fix:\n- the macro: It has no steps\./);

  const unknown = await rpcError(client.callTool({ name: 'no_such_tool', arguments: {} }));
  assert.equal(unknown.code, -32602);
  assert.match(unknown.message, /Unknown tool: no_such_tool/);
});

test('speaks the modern form when asked', async () => {
  const pong = await client.request({ method: 'ping', params: { _meta: modern } }, ResultSchema);
  assert.deepEqual(pong, { resultType: 'complete' });

  const refused = await rpcError(client.request(
    { method: 'ping', params: { _meta: { 'io.modelcontextprotocol/protocolVersion': '1999-01-01' } } },
    ResultSchema));
  assert.equal(refused.code, -32022);
  assert.deepEqual(refused.data, { supported: ['2026-07-28'], requested: '1999-01-01' });

  const discovered = await client.request({ method: 'server/discover', params: {} }, ResultSchema);
  assert.deepEqual(discovered.supportedVersions, ['2026-07-28']);
  assert.equal(discovered.resultType, 'complete');
  assert.equal(discovered._meta['io.modelcontextprotocol/serverInfo'].name, 'brindlet');
});

test('sees a macro added meanwhile', async () => {
  saveMacro('0B0B0B0B-0000-4000-8000-000000000002', 'Feed the cat');
  const { tools } = await client.listTools();
  assert.deepEqual(tools.map((tool) => tool.name).slice(authoringTools.length),
                   ['run_feed_the_cat', 'run_water_the_plants']);
});
