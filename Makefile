# Two entry points: `make demo` and `make test` (see README).
BUILD ?= build
JOBS  ?= $(shell nproc)
DB    ?= out/demo.db

.PHONY: deps configure build demo demo-pg test test-asan bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@mkdir -p out
	@rm -f $(DB) $(DB)-wal $(DB)-shm
	QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} $(BUILD)/bin/erp-host demo --db $(DB) --out out

# The demo database on a throwaway PostgreSQL cluster in out/pg (run by the
# user erpdb when started as root), loaded through erp-host. PG_DB names the
# database; `scripts/pg-cluster stop out/pg` stops the cluster.
PG_DB ?= erp_demo
demo-pg: build
	@mkdir -p out
	@uri=$$(scripts/pg-cluster start out/pg $(PG_DB)) && echo "Banco: $$uri" && \
	QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} $(BUILD)/bin/erp-host sql --db "$$uri" \
	  "select codigo_empresa, razao_social from zorpa_fis.empresa order by 1"

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and LeakSanitizer (CI runs both).
test-asan: deps
	@cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENABLE_ASAN=ON >/dev/null
	@cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	$(BUILD)/bin/db_bench

clean:
	rm -rf $(BUILD) $(BUILD)-asan out
