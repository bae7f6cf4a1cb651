# packaging/nuget/test.sh: the NuGet package's contents (the zip's libraries, LICENSE, README,
# build/Lexfind.targets, a summary for every documented member), then packaging/nuget-test, a
# console project that takes the package from a folder named in the nuget.config that
# packaging/nuget/README.md shows, built and published as a user would and run against the
# command-line host, and running the package's checks, in each form:
#   dotnet build                           linux-x64, run by dotnet (WordList strings, bytes, and
#                                          the static LexfindLibrary)
#   publish -r linux-x64, self-contained   run directly
#   publish -r linux-x64, framework-dep.   run directly, on the SDK's runtime
#   publish -r win-x64, self-contained     under wine64, in a Windows 10 prefix of its own
#   publish -r win-x64, framework-dep.     under wine64, on a Windows .NET runtime put together
#                                          from the registry's runtime pack (DOTNET_ROOT)
#   publish -r linux-arm64, self-contained the output's files only
#   publish -r win-x86, self-contained     under 32-bit Wine in the i386 machine of
#                                          scripts/win32-vm (left out when LEXFIND_SKIP names
#                                          win-x86, as scripts/test-cross's win-x86 leg is)
# Each form that runs also runs the rows of the command-line host's options of scored lists and
# queries below (--scored, --extended, --by-score, --letters, --exclude...) through the package's
# WordListOptions, SearchOptions, LineSet, FindScored, Count and Letters, on lists made from the
# real one, against what the command-line host prints for them: standard output and exit status
# byte for byte, and every line of its standard error.
# and with that nuget.config, `dotnet add package Lexfind` in a project of its own, then a restore of
# it into an empty packages folder; and a build or publish for a runtime the package has no library
# for (osx-arm64, win-arm64, linux-musl-x64, whose C library is not glibc) fails, naming the
# runtimes it carries, unless the project sets LexfindSkipRuntimeCheck.
# Sourced by scripts/test-packages, which sets ROOT, version, dist, zip (the unpacked zip), work (a
# scratch folder), words, cli (the command-line host), and the helpers fail, member, same_file, says,
# aarch64, check, with_patterns and npm_install.

nupkg=$dist/Lexfind.$version.nupkg
if [ -f "$nupkg" ]; then
  # The csproj's rows: each native library of the zip, and the runtime that takes it.
  sed -n 's/.*<LexfindNative Include="\([^"]*\)" Rid="\([^"]*\)".*/\2 \1/p' \
    "$ROOT/packaging/nuget/Lexfind.csproj" >"$work/nuget-natives"
  [ -s "$work/nuget-natives" ] || fail "packaging/nuget/Lexfind.csproj lists no native library"
  while read -r rid file; do
    same_file "$nupkg" "runtimes/$rid/native/${file##*/}" "$file"
    case $rid in *-arm64) aarch64 "$nupkg" "runtimes/$rid/native/${file##*/}" ;; esac
  done <"$work/nuget-natives"
  same_file "$nupkg" LICENSE LICENSE
  member "$nupkg" README.md | cmp -s - "$ROOT/packaging/nuget/README.md" ||
    fail "$(basename "$nupkg"): README.md is not packaging/nuget/README.md"
  says "$nupkg" Lexfind.nuspec '<license type="expression">MIT</license>'
  says "$nupkg" Lexfind.nuspec '<readme>README.md</readme>'
  member "$nupkg" build/Lexfind.targets | cmp -s - "$ROOT/packaging/nuget/build/Lexfind.targets" ||
    fail "$(basename "$nupkg"): build/Lexfind.targets is not packaging/nuget/build/Lexfind.targets"
  # The documentation of each framework's assembly, for the editor's tips: every member in it has a
  # summary (the compiler, CS1591, sees that each public member is in it at all).
  for framework in netstandard2.0 netstandard2.1; do
    unzip -Z1 "$nupkg" | grep -qx "lib/$framework/Lexfind.Net.xml" ||
      fail "$(basename "$nupkg"): no lib/$framework/Lexfind.Net.xml"
    member "$nupkg" "lib/$framework/Lexfind.Net.xml" >"$work/nuget-docs.xml"
    undocumented=$(python3 -c 'import sys, xml.etree.ElementTree as tree
members = tree.parse(sys.argv[1]).getroot().iter("member")
for m in members:
    summary = m.find("summary")
    if summary is None or not "".join(summary.itertext()).strip(): print(m.get("name"))' "$work/nuget-docs.xml")
    [ -z "$undocumented" ] || fail "$(basename "$nupkg"): lib/$framework: no summary for $undocumented"
  done
  # A publish puts lib/<framework>/ and runtimes/<rid>/native/ in one folder: no name of the one
  # may equal a name of the other, case aside (Windows' file systems ignore case).
  unzip -Z1 "$nupkg" | sed -n 's|^lib/[^/]*/||p' | tr '[:upper:]' '[:lower:]' | sort -u >"$work/nuget-lib"
  unzip -Z1 "$nupkg" | sed -n 's|^runtimes/[^/]*/native/||p' | tr '[:upper:]' '[:lower:]' |
    sort -u >"$work/nuget-native"
  clash=$(comm -12 "$work/nuget-lib" "$work/nuget-native")
  [ -z "$clash" ] || fail "$(basename "$nupkg"): lib/ and runtimes/ both hold $clash"
fi

if command -v dotnet >/dev/null 2>&1; then
  need_packages wine64
  nuget_started=$(date +%s)
  . "$ROOT/packaging/nuget/cache.sh"
  # The cache keeps what the registry gave; the package under test comes from dist/ each time, so
  # its earlier copy goes first, and one run at a time touches it.
  exec 7>"$nuget_packages/.lexfind-test.lock"
  flock 7
  rm -rf "$nuget_packages/lexfind"
  # The nuget.config of the package's README, as it stands there: its folder beside the machine's
  # own sources, which bring the runtime packs. with_config FOLDER: it in FOLDER, and the package in
  # the folder it names.
  readme_config=$(awk '/^```xml$/ { on = 1; next } on && /^```$/ { exit } on' "$ROOT/packaging/nuget/README.md")
  feed_name=$(echo "$readme_config" | sed -n 's/.*<add key="[^"]*" value="\([^"]*\)".*/\1/p')
  [ -n "$feed_name" ] || fail "packaging/nuget/README.md shows no nuget.config with a folder"
  with_config() {
    echo "$readme_config" >"$1/nuget.config"
    mkdir -p "$1/$feed_name"
    cp "$nupkg" "$1/$feed_name/"
  }
  cp -r "$ROOT/packaging/nuget-test" "$work/dotnet"
  with_config "$work/dotnet"

  # The rows of options, a command line each (its words split at spaces; WORDS, SCORED, TABBED and
  # EXCLUDE stand for the lists below), written out an argument a line into queries/args.N, with
  # what the command-line host prints for each in out.N, err.N and status.N. SCORED is the real
  # list with a score on every line but each 97th, TABBED the same with a tab before the score on
  # all but each 50th; EXCLUDE some of its words.
  queries=$work/queries
  mkdir "$queries"
  awk '{ if (NR % 97 == 0) print; else print $0 ";" (NR * 7919) % 201 - 100 }' "$words" >"$queries/scored.txt"
  awk '{ if (NR % 50 == 0) print; else print $0 "\t" length($0) * 3 - 20 }' "$words" >"$queries/tabbed.txt"
  printf 'cat\ncot\ncut\nzebra\nquick\nquack\ncan'"'"'t\nAachen\n' >"$queries/exclude.txt"
  rows=0
  set -f
  while read -r row; do
    rows=$((rows + 1))
    for argument in $row; do
      case $argument in
        WORDS) argument=$words ;;
        SCORED) argument=$queries/scored.txt ;;
        TABBED) argument=$queries/tabbed.txt ;;
        EXCLUDE) argument=$queries/exclude.txt ;;
      esac
      printf '%s\n' "$argument"
    done >"$queries/args.$rows"
  done <<'ROWS'
--scored --default-score 0 --scores SCORED c%t %%a%% *ing
--scored --default-score 0 --by-score --limit 10 --scores SCORED %%a%% c* *
--scored --default-score -1 --min-score 50 SCORED *ing qu%%%
--scored --default-score 0 --min-score 90 --by-score --extended SCORED *
--scored --default-score 0 --count --min-score 0 SCORED %%%% * c%t
--scored --default-score 0 --count --extended --by-score --limit 7 SCORED c*t %%% qu*
--scored --separator tab --default-score 5 --scores TABBED c%t %%a%%
--scored --separator=tab --default-score=5 --scores --by-score --limit=3 TABBED *ing
--scored SCORED c%t
--scored --default-score 0 --words TABBED --scores c%t
--extended WORDS [bc]a[^t] c*t @#@#@ qu?ck *ing ?a?e .o.e [!a-y]%%
--extended WORDS c[e-a]t ab[c c1t [^a-z] a[] c%t
--extended --limit 5 WORDS *a* %%%%%
--fold-case WORDS c%t ab* CAT
--fold-case --extended WORDS A[a-c]*n *ISM
--fold-case --letters WORDS c%t A%%%%
--letters WORDS c%t %%%%% qu%%% %a%e%
--letters --extended WORDS [bc]@%% #@#@# s%%%%[^s]
--letters WORDS c*t ca* *ing %%%
--letters --scored --default-score 0 --min-score 0 --exclude EXCLUDE --by-score --limit 1 SCORED %%a%% c%t
--exclude EXCLUDE WORDS c%t %%%%% zebra
--exclude EXCLUDE --count --scored --default-score 0 SCORED c%t qu%ck
ROWS
  set +f
  # queries/check.sh COMMAND...: COMMAND --rows (packaging/nuget-test/Program.cs) runs every row
  # in one process, and each one's standard output and exit status must be the command-line
  # host's, and each line of its standard error a line of this one's; what differs goes to standard
  # output, with exit status 1. Written once, run by each form here and in the i386 machine.
  cat >"$queries/check.sh" <<'CHECK'
queries=$(dirname "$0")
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
"$@" --rows "$queries" "$results" || { echo "FAIL: $* --rows: exit status $?"; exit 1; }
# every_line EXPECTED ACTUAL: each line of the file EXPECTED is a line of the file ACTUAL.
every_line() {
  while IFS= read -r line; do grep -qxF -e "$line" "$2" || return 1; done <"$1"
}
failed=0
row=1
while [ -f "$queries/args.$row" ]; do
  if ! cmp -s "$queries/status.$row" "$results/status.$row" ||
    ! cmp -s "$queries/out.$row" "$results/out.$row" || ! every_line "$queries/err.$row" "$results/err.$row"; then
    echo "FAIL: $(tr '\n' ' ' <"$queries/args.$row"): exit status $(cat "$results/status.$row"), expected" \
      "$(cat "$queries/status.$row"); standard error:"
    cat "$results/err.$row"
    echo "the command-line host's, then the output against its (< host, > this):"
    cat "$queries/err.$row"
    diff "$queries/out.$row" "$results/out.$row" | head -20
    failed=1
  fi
  row=$((row + 1))
done
exit "$failed"
CHECK
  row=1
  while [ "$row" -le "$rows" ]; do
    status=0
    (set --
      while IFS= read -r argument; do set -- "$@" "$argument"; done <"$queries/args.$row"
      exec "$cli" "$@") >"$queries/out.$row" 2>"$queries/err.$row" || status=$?
    echo "$status" >"$queries/status.$row"
    row=$((row + 1))
  done
  query_lines=$(cat "$queries"/out.* | wc -l)
  # query_check NAME COMMAND...: every row through COMMAND, against the command-line host.
  query_check() {
    query_name=$1
    shift
    sh "$queries/check.sh" "$@" || fail "$query_name: the rows of options"
    echo "   $query_name: $rows rows of options, $query_lines lines, the same"
  }

  # dotnet_out NAME VERB ARGUMENTS...: dotnet VERB the test project into $work/dotnet/NAME.
  dotnet_out() {
    out=$work/dotnet/$1
    verb=$2
    shift 2
    dotnet "$verb" "$work/dotnet/LexfindPackageHost.csproj" --nologo -c Release \
      "-p:LexfindVersion=$version" --packages "$nuget_packages" -o "$out" "$@" \
      >"$work/dotnet.log" 2>&1 || { cat "$work/dotnet.log"; fail "dotnet $verb $*"; }
  }
  # net_check NAME COMMAND...: COMMAND's output against the command-line host's, then the checks.
  net_check() {
    net_name=$1
    shift
    check "NuGet: $net_name" "$@"
    query_check "NuGet: $net_name" "$@"
    "$@" --checks "$words" >"$work/checks.out" 2>&1 ||
      { cat "$work/checks.out"; fail "NuGet: $net_name: the package's checks"; }
    echo "   NuGet: $net_name: $(tail -n 1 "$work/checks.out") ($(head -n 1 "$work/checks.out"))"
  }

  dotnet_out build build
  # The package came from the folder the nuget.config names, and is dist/'s.
  metadata=$nuget_packages/lexfind/$version/.nupkg.metadata
  grep -qF "\"source\": \"$work/dotnet/$feed_name\"" "$metadata" ||
    fail "NuGet: Lexfind $version was restored from elsewhere than $feed_name/: $(cat "$metadata")"
  sha512=$(python3 -c 'import base64, hashlib, sys
print(base64.b64encode(hashlib.sha512(open(sys.argv[1], "rb").read()).digest()).decode())' "$nupkg")
  grep -qF "$sha512" "$metadata" || fail "NuGet: the restored Lexfind $version is not dist/'s"
  net_check "dotnet build, .NET $(dotnet --version), linux-x64" dotnet "$out/LexfindPackageHost.dll"
  check "NuGet: dotnet build, FindBytes" dotnet "$out/LexfindPackageHost.dll" --bytes
  check "NuGet: dotnet build, LexfindLibrary" dotnet "$out/LexfindPackageHost.dll" --static

  # The README's way in: its nuget.config beside a project of its own, `dotnet add package
  # Lexfind`, then that project restored into an empty packages folder, as on a machine that never
  # had the package (NU1101 there means the folder was not kept), built and run.
  mkdir "$work/added"
  with_config "$work/added"
  cat >"$work/added/Added.csproj" <<'PROJECT'
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <OutputType>Exe</OutputType>
    <TargetFramework>net10.0</TargetFramework>
  </PropertyGroup>
</Project>
PROJECT
  echo 'System.Console.WriteLine(Lexfind.WordList.LibraryVersion);' >"$work/added/Program.cs"
  (cd "$work/added" && dotnet add package Lexfind --version "$version" --package-directory "$nuget_packages") \
    >"$work/dotnet.log" 2>&1 || { cat "$work/dotnet.log"; fail "NuGet: dotnet add package Lexfind"; }
  rm -rf "$work/added/obj"
  dotnet build "$work/added/Added.csproj" --nologo --packages "$work/added-packages" -o "$work/added/out" \
    >"$work/dotnet.log" 2>&1 || { cat "$work/dotnet.log"; fail "NuGet: a clean restore after dotnet add package"; }
  [ "$(dotnet "$work/added/out/Added.dll")" = "$version" ] ||
    fail "NuGet: the project dotnet add package made does not run the package's library $version"
  echo "   NuGet: dotnet add package Lexfind with the README's nuget.config, then a clean restore: version $version"

  # A runtime the package has no library for: the build or publish stops with the package's error,
  # which names the runtimes it carries (the csproj's rows); with LexfindSkipRuntimeCheck it goes
  # through. The supported runtimes are the publishes further down. Each row: VERB RID, then check
  # and a text the error holds besides, or skip and the zip's file that the output holds.
  # rid_build VERB RID [ARGUMENTS...]: dotnet VERB the test project for RID, into $rid_out.
  rid_build() {
    rid_verb=$1 rid_name=$2
    shift 2
    rid_out=$work/dotnet/rid-$rid_name
    dotnet "$rid_verb" "$work/dotnet/LexfindPackageHost.csproj" --nologo -c Release -r "$rid_name" \
      "-p:LexfindVersion=$version" --packages "$nuget_packages" -o "$rid_out" "$@" >"$work/dotnet.log" 2>&1
  }
  while read -r verb rid how what; do
    if [ "$how" = skip ]; then
      rm -rf "$work/dotnet/rid-$rid"
      rid_build "$verb" "$rid" -p:LexfindSkipRuntimeCheck=true ||
        { cat "$work/dotnet.log"; fail "NuGet: $verb -r $rid with LexfindSkipRuntimeCheck"; }
      cmp -s "$rid_out/${what##*/}" "$zip/$what" ||
        fail "NuGet: $verb -r $rid with LexfindSkipRuntimeCheck: no ${what##*/}, or not the zip's $what"
      echo "   NuGet: $verb -r $rid with LexfindSkipRuntimeCheck: goes through, with the zip's $what"
      continue
    fi
    if rid_build "$verb" "$rid"; then
      cat "$work/dotnet.log"
      fail "NuGet: $verb -r $rid went through; the package has no library for $rid"
    fi
    message=$(sed -n 's/.*error LEXFIND001: \(.*\) \[[^]]*\]$/\1/p' "$work/dotnet.log" | head -n 1)
    for text in "Lexfind has no native library for the runtime $rid" "$what" \
      $(cut -d ' ' -f 1 "$work/nuget-natives"); do
      case $message in
        *"$text"*) ;;
        *) cat "$work/dotnet.log"; fail "NuGet: $verb -r $rid: the package's error does not say '$text'" ;;
      esac
    done
    echo "   NuGet: $verb -r $rid fails: $message"
  done <<CASES
publish osx-arm64 check It carries the runtimes
build win-arm64 check It carries the runtimes
publish linux-musl-x64 check linux-x64's, is built for glibc, not musl
publish linux-musl-x64 skip linux-x64/liblexfind_api.so
CASES

  # Windows x86 in a 32-bit Windows loader: the self-contained publish in the i386 machine of
  # scripts/win32-vm, in one boot: its output against the command-line host's, a missing list, the
  # checks. The machine runs in the background, in a session of its own (so that a failure here
  # can end it and its emulator), while the forms below run.
  win32_pid=
  # end_win32: ends the machine's session, when this run fails before the machine is done.
  end_win32() {
    [ -n "$win32_pid" ] || return 0
    pkill -TERM -s "$win32_pid" 2>/dev/null || kill -- -"$win32_pid" 2>/dev/null || true
  }
  case ",${LEXFIND_SKIP:-}," in
    *,win-x86,*) echo "   NuGet: publish -r win-x86: skipped on request (LEXFIND_SKIP names win-x86)" ;;
    *)
      dotnet_out win-x86-self publish -r win-x86 --self-contained
      # with_patterns's arguments, each quoted for sh.
      arguments=$(with_patterns sh -c 'for a; do printf "'\''%s'\'' " "$a"; done' sh)
      cat >"$work/win32.sh" <<GUEST
cd "$out"
failed=0
# step NAME COMMAND...: COMMAND; how long it took goes to /lexfind-run/times.
step() {
  name=\$1
  shift
  started=\$(date +%s)
  "\$@"
  code=\$?
  echo "win-x86: \$name \$((\$(date +%s) - started)) s" >>/lexfind-run/times
  return "\$code"
}
# Windows 10, which .NET asks for: Wine's Version setting, written before Wine starts (winecfg -v
# win10 takes a minute under emulation).
cat >>"\${WINEPREFIX:-\$HOME/.wine}/user.reg" <<'REG'

[Software\\\\Wine] 1700000000
"Version"="win10"
REG
# One Wine server for every step: starting one is slow under emulation.
wineserver -p
export WINEDLLOVERRIDES="mshtml="
step "the patterns" wine LexfindPackageHost.exe $arguments >/lexfind-run/out 2>/lexfind-run/err
code=\$?
if [ "\$code" -ne 0 ] || ! cmp -s /lexfind-run/out "$work/cli.out"; then
  echo "FAIL: exit status \$code, or the output differs from the command-line host (< cli, > win-x86):"
  cat /lexfind-run/err
  diff "$work/cli.out" /lexfind-run/out | head -20
  failed=1
fi
if step "a missing list" wine LexfindPackageHost.exe "$work/missing.txt" cat >/lexfind-run/out 2>/dev/null ||
  [ -s /lexfind-run/out ]; then
  echo "FAIL: a missing word list exited 0 or printed results"
  failed=1
fi
if step "the rows of options" sh "$queries/check.sh" wine LexfindPackageHost.exe >/lexfind-run/queries 2>&1; then
  echo "options: $rows rows, $query_lines lines, the same"
else
  cat /lexfind-run/queries
  failed=1
fi
step "the checks" wine LexfindPackageHost.exe --checks "$words" >/lexfind-run/checks 2>&1 || failed=1
cat /lexfind-run/checks /lexfind-run/times
wineserver -k
exit "\$failed"
GUEST
      win32_started=$(date +%s)
      setsid "$ROOT/scripts/win32-vm" run "$work/win32.sh" "$out" "$words" "$work/cli.out" "$queries" \
        >"$work/win32.log" 2>&1 &
      win32_pid=$!
      trap 'end_win32; rm -rf "$work"' EXIT
      ;;
  esac

  dotnet_out linux-x64-self publish -r linux-x64 --self-contained
  net_check "publish -r linux-x64 --self-contained" "$out/LexfindPackageHost"
  dotnet_out linux-x64 publish -r linux-x64 --no-self-contained
  net_check "publish -r linux-x64 --no-self-contained" "$out/LexfindPackageHost"

  # Linux arm64: published, not run (.NET under qemu-aarch64 crashed or misbehaved in some runs
  # here); its folder must hold the package's AArch64 library beside the managed assembly.
  dotnet_out linux-arm64-self publish -r linux-arm64 --self-contained
  [ -f "$out/Lexfind.Net.dll" ] || fail "NuGet: publish -r linux-arm64 left out Lexfind.Net.dll"
  readelf -h "$out/liblexfind_api.so" 2>/dev/null | grep -q 'Machine: *AArch64' ||
    fail "NuGet: publish -r linux-arm64 holds no AArch64 liblexfind_api.so"
  echo "   NuGet: publish -r linux-arm64 --self-contained: Lexfind.Net.dll and the AArch64 liblexfind_api.so"

  # Windows x64 under wine64, in a prefix of this run's: made with mscoree and mshtml disabled, so
  # that Wine installs neither Mono nor Gecko, then set to Windows 10, which .NET asks for. .NET runs
  # with mscoree enabled: Wine loads each of .NET's assemblies through it.
  wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
  [ -x "$wine" ] || fail "wine64 not found"
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=wineserver
  WINEPREFIX=$work/wine WINEDEBUG=-all
  export WINEPREFIX WINEDEBUG
  trap '"$wineserver" -k 2>/dev/null; end_win32; rm -rf "$work"' EXIT
  WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot --init >/dev/null 2>&1 || fail "wineboot"
  "$wine" winecfg -v win10 >/dev/null 2>&1 || fail "winecfg -v win10"
  WINEDLLOVERRIDES="mshtml="
  export WINEDLLOVERRIDES

  dotnet_out win-x64-self publish -r win-x64 --self-contained
  net_check "publish -r win-x64 --self-contained, wine64" "$wine" "$out/LexfindPackageHost.exe"
  # The runtime the self-contained publish took, laid out as an installed .NET for the
  # framework-dependent one: host/fxr/<version>/hostfxr.dll, shared/Microsoft.NETCore.App/<version>/.
  runtime=$(sed -n 's/.*"Microsoft.NETCore.App",.*"version": "\([^"]*\)".*/\1/p;
    /"name": "Microsoft.NETCore.App"/{n;s/.*"version": "\([^"]*\)".*/\1/p}' \
    "$out/LexfindPackageHost.runtimeconfig.json" | head -n 1)
  pack=$nuget_packages/microsoft.netcore.app.runtime.win-x64/$runtime/runtimes/win-x64
  [ -n "$runtime" ] && [ -d "$pack" ] || fail "NuGet: no runtime pack for win-x64 ('$runtime')"
  dotnet_root=$work/dotnet-win-x64
  mkdir -p "$dotnet_root/host/fxr/$runtime" "$dotnet_root/shared/Microsoft.NETCore.App/$runtime"
  cp "$pack/native/hostfxr.dll" "$dotnet_root/host/fxr/$runtime/"
  cp "$pack"/lib/*/* "$pack"/native/* "$dotnet_root/shared/Microsoft.NETCore.App/$runtime/"
  dotnet_out win-x64 publish -r win-x64 --no-self-contained
  net_check "publish -r win-x64 --no-self-contained, wine64, .NET $runtime from its runtime pack" \
    env "DOTNET_ROOT=Z:$(echo "$dotnet_root" | tr / '\\')" "$wine" "$out/LexfindPackageHost.exe"
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  unset WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

  if [ -n "$win32_pid" ]; then
    wait "$win32_pid" || { cat "$work/win32.log"; win32_pid=; fail "NuGet: publish -r win-x86, 32-bit Wine"; }
    win32_pid=
    grep -q '^ok ' "$work/win32.log" || { cat "$work/win32.log"; fail "NuGet: win-x86: no check ran"; }
    echo "   NuGet: publish -r win-x86 --self-contained, 32-bit Wine in the i386 machine:" \
      "$(wc -l <"$work/cli.out") lines, the same; $(grep '^options: ' "$work/win32.log");" \
      "$(grep '^checks: ' "$work/win32.log")" \
      "($(grep '^on ' "$work/win32.log"));" \
      "$(($(date +%s) - win32_started)) s in all ($(sed -n 's/^win-x86: //p' "$work/win32.log" | paste -sd ';' - | sed 's/;/; /g'))"
  fi
  trap 'rm -rf "$work"' EXIT

  exec 7>&-
  echo "   NuGet: $(($(date +%s) - nuget_started)) s"
else
  echo "   NuGet: not tested: dotnet not found (the .NET SDK is not a Debian package)"
fi
