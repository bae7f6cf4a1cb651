# packaging/nuget/test.sh: the NuGet package's contents, and a project restoring it from a folder
# feed, run against the command-line host.
# Sourced by scripts/test-packages, which sets ROOT, version, dist, zip (the unpacked zip), work (a
# scratch folder), words, and the helpers fail, member, same_file, says, check and npm_install.

nupkg=$dist/Lexfind.$version.nupkg
if [ -f "$nupkg" ]; then
  same_file "$nupkg" runtimes/win-x86/native/lexfind.dll windows-x86/lexfind.dll
  same_file "$nupkg" runtimes/win-x64/native/lexfind.dll windows-x64/lexfind.dll
  same_file "$nupkg" runtimes/linux-x64/native/liblexfind.so linux-x64/liblexfind.so
  same_file "$nupkg" LICENSE LICENSE
  says "$nupkg" Lexfind.nuspec '<license type="expression">MIT</license>'
fi

# .NET: the package from a local feed only, into a packages folder of its own (the user's cache
# might hold an earlier build of the same version).
if command -v dotnet >/dev/null 2>&1; then
  mkdir "$work/feed"
  cp "$nupkg" "$work/feed/"
  cat >"$work/feed/nuget.config" <<CONFIG
<?xml version="1.0" encoding="utf-8"?>
<configuration>
  <packageSources><clear /><add key="dist" value="$work/feed" /></packageSources>
</configuration>
CONFIG
  cp -r "$ROOT/packaging/nuget-test" "$work/dotnet"
  dotnet build "$work/dotnet" --nologo -c Release "-p:LexfindVersion=$version" \
    --configfile "$work/feed/nuget.config" --packages "$work/dotnet/packages" \
    -o "$work/dotnet/out" >"$work/dotnet.log" 2>&1 ||
    { cat "$work/dotnet.log"; fail "dotnet build"; }
  check "NuGet (.NET $(dotnet --version), linux-x64)" \
    dotnet "$work/dotnet/out/LexfindPackageHost.dll"
else
  echo "   NuGet: not tested: dotnet not found (the .NET SDK is not a Debian package)"
fi

